# Cross-compiling for Windows (i686) with Debian's mingw-w64 (the POSIX-threads variant, which std::thread
# and std::mutex need). Use: cmake -S . -B build/win64 -G Ninja --toolchain cmake/mingw-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ORVEX_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

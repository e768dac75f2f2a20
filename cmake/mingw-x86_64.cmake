# Cross-compiling for Windows (x86_64) with Debian's mingw-w64 (the POSIX-threads variant, which std::thread
# and std::mutex need). Use: cmake -S . -B build/win64 -G Ninja --toolchain cmake/mingw-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ORVEX_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

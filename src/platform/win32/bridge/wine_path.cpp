/*
 * Turns an absolute Linux path into the DOS path that Wine assigns it. It does this by calling
 * wine_get_dos_file_name, looked up at run time in kernel32. Where that entry point is absent, the
 * path comes back unchanged. The UTF-8 overload converts to wide, delegates to the wide one and
 * converts back.
 */
#include "platform/win32/bridge/wine_path.hpp"

#include "platform/win32/bridge/abi.hpp"

namespace orvex::win32 {

std::wstring windowsPath(const std::wstring& path) {
    // Only paths starting with '/' are candidates; drive paths and relative paths are returned
    // untouched.
    if (path.empty() || path.front() != L'/') return path;
    // Wine's kernel32 names the DOS path of a Unix one; Windows has no such entry point.
    using ToDos = LPWSTR(CDECL*)(LPCSTR);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    FARPROC p = kernel ? GetProcAddress(kernel, "wine_get_dos_file_name") : nullptr;
    if (!p) return path;
    const com::WideString wide(path.begin(), path.end());
    // The Wine entry point takes a narrow string, so the wide path is converted back to UTF-8
    // first. The cast goes through a plain function pointer rather than straight from FARPROC.
    LPWSTR dos = reinterpret_cast<ToDos>(reinterpret_cast<void (*)()>(p))(com::fromWide(wide).c_str());
    if (!dos) return path;
    std::wstring out = dos;
    // The DOS name comes from the process heap; it is copied out before being freed.
    HeapFree(GetProcessHeap(), 0, dos);
    return out;
}

std::string windowsPath(const std::string& utf8) {
    const com::WideString wide = com::toWide(utf8);
    const std::wstring converted = windowsPath(std::wstring(wide.begin(), wide.end()));
    return com::fromWide(com::WideString(converted.begin(), converted.end()));
}

} // namespace orvex::win32

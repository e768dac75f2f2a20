/*
 * A failure-counting check harness, with helpers, for the test programs that run under Wine. CHECK
 * and its variants evaluate their arguments once and pass the outcome, the source line and a
 * message to record, which counts every check and prints only the failures. The two counters live
 * in function-local statics of inline functions, so every source file that includes this header
 * adds to one tally, which summary reports at the end. The other helpers read registry values,
 * resolve paths, and turn BSTRs, HRESULTs and SAFEARRAYs into std::wstring values that failure
 * messages can show.
 */
#pragma once
// A small check harness for the programs that run under Wine (no test framework is built for Windows here):
// each failed check prints its line and text; summary() prints the count and is the exit code.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <cstdio>
#include <oaidl.h>
#include <ole2.h>
#include <oleauto.h>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace wine_check {

inline int& checks() {
    static int n = 0;
    return n;
}
inline int& failures() {
    static int n = 0;
    return n;
}

// A first call without a buffer sizes the UTF-8 result; the second converts into a string of that
// length. Empty input returns early, because a zero length makes the conversion fail.
inline std::string narrow(const std::wstring& w) {
    if (w.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

inline void record(bool ok, int line, const std::wstring& what) {
    ++checks();
    if (ok) return;
    ++failures();
    // Flushed at once, so each failure line is out even if the program stops later.
    std::printf("FAIL line %d: %s\n", line, narrow(what).c_str());
    std::fflush(stdout);
}

} // namespace wine_check

inline std::wstring hex(HRESULT hr) {
    // "0x", eight digits and the terminator take 11 of the 16 characters.
    wchar_t buf[16];
    std::swprintf(buf, 16, L"0x%08lX", static_cast<unsigned long>(hr));
    return buf;
}

inline std::wstring bstr(BSTR b) {
    // SysStringLen keeps any characters after an embedded null; a null BSTR reads as empty.
    return b ? std::wstring(b, SysStringLen(b)) : std::wstring();
}

inline std::wstring join(const std::vector<std::wstring>& items) {
    std::wstring out = L"[";
    for (std::size_t k = 0; k < items.size(); ++k)
        out += (k ? L", " : L"") + items[k];
    return out + L"]";
}

// CHECK_EQ picks the overload by the compared type, showing either a quoted string or a bracketed
// list.
inline std::wstring show(const std::wstring& s) {
    return L"\"" + s + L"\"";
}
inline std::wstring show(const std::vector<std::wstring>& v) {
    return join(v);
}

#define CHECK(cond, what) wine_check::record((cond), __LINE__, (what))
#define CHECK_HR(expr, what)                                                                                 \
    do {                                                                                                     \
        const HRESULT check_hr_ = (expr);                                                                    \
        wine_check::record(SUCCEEDED(check_hr_), __LINE__, std::wstring(what) + L": " + hex(check_hr_));     \
    } while (0)
#define CHECK_EQ(actual, expected, what)                                                                     \
    do {                                                                                                     \
        const auto& check_a_ = (actual);                                                                     \
        const auto& check_e_ = (expected);                                                                   \
        wine_check::record(check_a_ == check_e_, __LINE__,                                                   \
                           std::wstring(what) + L": got " + show(check_a_) + L", expected " +                \
                               show(check_e_));                                                              \
    } while (0)
#define CHECK_EQ_NOCASE(actual, expected, what)                                                              \
    do {                                                                                                     \
        const std::wstring check_a_ = (actual);                                                              \
        const std::wstring check_e_ = (expected);                                                            \
        wine_check::record(lstrcmpiW(check_a_.c_str(), check_e_.c_str()) == 0, __LINE__,                     \
                           std::wstring(what) + L": got " + show(check_a_) + L", expected " +                \
                               show(check_e_));                                                              \
    } while (0)

// A string value of the registry; nothing when the key or the value is missing.
inline std::optional<std::wstring> readRegistry(HKEY root, const std::wstring& key, const wchar_t* name) {
    // size is in bytes. RRF_RT_REG_SZ rejects other value types, and a value too large for the
    // buffer fails the same way a missing one does.
    wchar_t buf[2048];
    DWORD size = sizeof(buf);
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buf, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(buf);
}

inline bool keyExists(HKEY root, const std::wstring& key) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

inline std::wstring fullPath(const wchar_t* path) {
    wchar_t buf[MAX_PATH * 4];
    const DWORD n = GetFullPathNameW(path, MAX_PATH * 4, buf, nullptr);
    // GetFullPathNameW answers 0 on failure, and the path then stays as given.
    return n ? std::wstring(buf, n) : std::wstring(path);
}

// The strings of a VT_ARRAY|VT_BSTR variant with lower bound 0; a single "<not an array>" item otherwise.
inline std::vector<std::wstring> stringArray(const VARIANT& v) {
    if (V_VT(&v) != (VT_ARRAY | VT_BSTR) || !V_ARRAY(&v) || SafeArrayGetDim(V_ARRAY(&v)) != 1)
        return {L"<not an array of strings: vt " + std::to_wstring(V_VT(&v)) + L">"};
    // Because hi starts below lo, a failed bound read gives no items. Each element is fetched as a
    // copy and freed once converted.
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(V_ARRAY(&v), 1, &lo);
    SafeArrayGetUBound(V_ARRAY(&v), 1, &hi);
    if (lo != 0) return {L"<lower bound " + std::to_wstring(lo) + L">"};
    std::vector<std::wstring> out;
    for (LONG i = lo; i <= hi; ++i) {
        BSTR b = nullptr;
        SafeArrayGetElement(V_ARRAY(&v), &i, &b);
        out.push_back(bstr(b));
        SysFreeString(b);
    }
    return out;
}

inline int summary(const std::wstring& mode) {
    std::printf("%s: %d checks, %d failed\n", wine_check::narrow(mode).c_str(), wine_check::checks(),
                wine_check::failures());
    // 100 also stands for CoInitializeEx failure and for bad usage in wmain.
    return wine_check::failures() > 100 ? 100 : wine_check::failures();
}

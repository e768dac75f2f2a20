/*
 * Maps the project's registry interface onto Windows registry calls under one hive and a
 * normalised prefix. Every public method first normalises the caller's key, and path joins it to
 * the prefix and widens it to UTF-16. An empty key names the prefix itself, or the hive when the
 * prefix is empty. Reads open the key read-only and return nothing on any failure or on a
 * non-string value. Writes create the key on demand and throw RegistryError carrying the system's
 * message text from windowsReason.
 */
#include "platform/win32/bridge/win32_registry.hpp"

#include <vector>

namespace orvex::win32 {

namespace {

// Drops leading backslashes, collapses each run of backslashes to one and drops the one trailing
// backslash that can remain: `\A\\B\` becomes `A\B`. A key made only of backslashes becomes empty,
// which the methods treat as the root.
std::string normalise(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
        out += c;
    }
    if (!out.empty() && out.back() == '\\') out.pop_back();
    return out;
}

// Copies the project's wide form into std::wstring element by element, so the result can go to the
// W-suffixed Windows calls.
std::wstring wide(const std::string& utf8) {
    const com::WideString w = com::toWide(utf8);
    return std::wstring(w.begin(), w.end());
}

// Lets FormatMessageW allocate the text for the status code. The result is that text, with
// trailing CR, LF and spaces removed, followed by "(error N)". When the system has no text for the
// code, the result is just "error N".
std::string windowsReason(LSTATUS status) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(status), 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::string reason = "error " + std::to_string(status);
    if (n && text) {
        std::u16string msg(reinterpret_cast<const char16_t*>(text), n);
        while (!msg.empty() && (msg.back() == u'\r' || msg.back() == u'\n' || msg.back() == u' '))
            msg.pop_back();
        reason = com::fromWide(msg) + " (" + reason + ")";
    }
    // Called on both paths, because FORMAT_MESSAGE_ALLOCATE_BUFFER makes this function the owner
    // of the buffer.
    LocalFree(text);
    return reason;
}

} // namespace

// The prefix is normalised once here, so path can join it to a key with exactly one backslash.
Win32Registry::Win32Registry(HKEY root, std::string prefix) : root_(root), prefix_(normalise(prefix)) {}

std::wstring Win32Registry::path(const std::string& key) const {
    const std::string k = normalise(key);
    if (prefix_.empty()) return wide(k);
    // With prefix `Software\Classes` and key `\CLSID\\x\`, the result is
    // `Software\Classes\CLSID\x`. An empty key yields the prefix alone, with no trailing
    // separator.
    return wide(k.empty() ? prefix_ : prefix_ + "\\" + k);
}

bool Win32Registry::keyExists(const std::string& key) const {
    // An empty key is the prefix or hive itself and counts as existing without any check.
    if (normalise(key).empty()) return true;
    HKEY h = nullptr;
    // The key is opened only to test that it is present, so any failure reports false, access
    // denied included.
    if (RegOpenKeyExW(root_, path(key).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

std::optional<std::string> Win32Registry::readValue(const std::string& key, const std::string& name) const {
    HKEY h = nullptr;
    if (RegOpenKeyExW(root_, path(key).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return std::nullopt;
    const std::wstring valueName = wide(name);
    DWORD type = 0, size = 0;
    // This first query passes no buffer, so it returns only the value's type and its size in
    // bytes.
    LSTATUS s = RegQueryValueExW(h, valueName.c_str(), nullptr, &type, nullptr, &size);
    std::optional<std::string> result;
    // Values of any other type, such as a DWORD, are reported as absent, the same as a missing
    // value.
    if (s == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // One extra zeroed wchar_t keeps the text terminated even if the stored data lacks its
        // NUL. For example, a size of 10 bytes gives 6 elements.
        std::vector<wchar_t> buf(size / sizeof(wchar_t) + 1, L'\0');
        // The byte capacity of the whole buffer goes in; the second query overwrites it with the
        // number of bytes actually written.
        DWORD got = static_cast<DWORD>(buf.size() * sizeof(wchar_t));
        s = RegQueryValueExW(h, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &got);
        if (s == ERROR_SUCCESS) {
            std::u16string text(reinterpret_cast<const char16_t*>(buf.data()), got / sizeof(wchar_t));
            // Trailing NULs, meaning the stored terminator and any padding, are trimmed so they
            // never reach the UTF-8 result.
            while (!text.empty() && text.back() == u'\0')
                text.pop_back();
            result = com::fromWide(text);
        }
    }
    RegCloseKey(h);
    return result;
}

void Win32Registry::writeValue(const std::string& key, const std::string& name, const std::string& value) {
    // An empty key is allowed under a prefix, where it names the prefix key, but it is refused at
    // the bare hive.
    if (normalise(key).empty() && prefix_.empty())
        throw std::invalid_argument("cannot write values at the registry root");
    HKEY h = nullptr;
    // RegCreateKeyExW opens the key if it exists and otherwise creates every missing key along the
    // path.
    LSTATUS s = RegCreateKeyExW(root_, path(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr);
    if (s != ERROR_SUCCESS) throw com::RegistryError("cannot create key '" + key + "': " + windowsReason(s));
    const std::wstring data = wide(value), valueName = wide(name);
    // The size includes the terminating NUL, as REG_SZ data expects: "ab" is written as 6 bytes.
    s = RegSetValueExW(h, valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    // The handle is closed before the status is checked, so a failed write does not leave it open.
    RegCloseKey(h);
    if (s != ERROR_SUCCESS) throw com::RegistryError("cannot write '" + key + "': " + windowsReason(s));
}

void Win32Registry::createKey(const std::string& key) {
    // The prefix or hive itself needs nothing created.
    if (normalise(key).empty()) return;
    HKEY h = nullptr;
    const LSTATUS s =
        RegCreateKeyExW(root_, path(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr);
    if (s != ERROR_SUCCESS) throw com::RegistryError("cannot create key '" + key + "': " + windowsReason(s));
    RegCloseKey(h);
}

bool Win32Registry::deleteKey(const std::string& key) {
    // Refusing an empty key keeps this call from removing the whole prefix tree.
    if (normalise(key).empty()) throw std::invalid_argument("cannot delete the registry root");
    // A missing key reports false without attempting the delete.
    if (!keyExists(key)) return false;
    const LSTATUS s = RegDeleteTreeW(root_, path(key).c_str());
    // A key that vanishes between the check and the delete is not an error; the call then returns
    // false.
    if (s != ERROR_SUCCESS && s != ERROR_FILE_NOT_FOUND)
        throw com::RegistryError("cannot remove key '" + key + "': " + windowsReason(s));
    return s == ERROR_SUCCESS;
}

} // namespace orvex::win32

#pragma once
// The project's registry interface over the Windows registry: the keys of one hive below an optional prefix
// (HKEY_CLASSES_ROOT itself, or HKEY_CURRENT_USER\Software\Classes for a per-user install). Values are
// strings (REG_SZ); a key or value that cannot be written throws RegistryError with the Windows reason.
#include "platform/com/registry.hpp"
#include "platform/win32/bridge/abi.hpp"

namespace orvex::win32 {

class Win32Registry : public com::IRegistry {
public:
    // Keys are taken below root\prefix; prefix "" means the hive itself.
    explicit Win32Registry(HKEY root, std::string prefix = "");
    bool keyExists(const std::string& key) const override;
    std::optional<std::string> readValue(const std::string& key, const std::string& name = "") const override;
    void writeValue(const std::string& key, const std::string& name, const std::string& value) override;
    void createKey(const std::string& key) override;
    bool deleteKey(const std::string& key) override;

private:
    // root\prefix\key with single backslashes, as a wide string.
    std::wstring path(const std::string& key) const;
    HKEY root_;
    std::string prefix_;
};

} // namespace orvex::win32

#pragma once
// The part of the Windows registry that registration writes and help reads: keys under HKEY_CLASSES_ROOT
// with default values and named values. Tests use MemoryRegistry; the front end a FileRegistry per user.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace orvex::com {

class IRegistry {
public:
    virtual ~IRegistry() = default;
    // Key paths use backslashes ("CLSID\{...}\InprocServer32") and are matched without regard to case.
    virtual bool keyExists(const std::string& key) const = 0;
    // The value named name ("" is the default value) of key; nullopt when the key or value is missing.
    virtual std::optional<std::string> readValue(const std::string& key, const std::string& name = "") const = 0;
    // Creates the key (and its parents) when missing.
    virtual void writeValue(const std::string& key, const std::string& name, const std::string& value) = 0;
    virtual void createKey(const std::string& key) = 0;
    // Removes the key with its subkeys; false when it did not exist.
    virtual bool deleteKey(const std::string& key) = 0;
};

class MemoryRegistry : public IRegistry {
public:
    bool keyExists(const std::string& key) const override;
    std::optional<std::string> readValue(const std::string& key, const std::string& name = "") const override;
    void writeValue(const std::string& key, const std::string& name, const std::string& value) override;
    void createKey(const std::string& key) override;
    bool deleteKey(const std::string& key) override;

protected:
    static std::string fold(const std::string& key);
    // folded key -> (value name folded -> value)
    std::map<std::string, std::map<std::string, std::string>> keys_;
};

// A MemoryRegistry loaded from and saved to a text file (one "key|name|value" line per value), written
// back after every change.
class FileRegistry : public MemoryRegistry {
public:
    explicit FileRegistry(std::filesystem::path file);
    void writeValue(const std::string& key, const std::string& name, const std::string& value) override;
    void createKey(const std::string& key) override;
    bool deleteKey(const std::string& key) override;

private:
    void save() const;
    std::filesystem::path file_;
};

// The registry the system reads (help) and writes (registration). The front end installs a FileRegistry;
// tests install a MemoryRegistry. Defaults to a process-wide MemoryRegistry.
IRegistry& registry();
void setRegistry(std::shared_ptr<IRegistry> r);

} // namespace orvex::com

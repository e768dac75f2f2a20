#pragma once
// The part of the Windows registry that registration writes and help reads: keys under HKEY_CLASSES_ROOT
// with default values and named values. Tests use MemoryRegistry; the front end a FileRegistry per user.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::com {

// A registry store that cannot be read or written (a corrupt or unwritable file).
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IRegistry {
public:
    virtual ~IRegistry() = default;
    // Key paths use backslashes ("CLSID\{...}\InprocServer32") and are matched without regard to case;
    // leading, trailing and doubled backslashes are ignored. The empty path is the root, which always exists.
    virtual bool keyExists(const std::string& key) const = 0;
    // The value named name ("" is the default value) of key; nullopt when the key or value is missing.
    virtual std::optional<std::string> readValue(const std::string& key,
                                                 const std::string& name = "") const = 0;
    // Creates the key (and its parents) when missing. Writing to the root is refused (std::invalid_argument).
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

    // The direct subkeys of key as first written (letter case kept), in case-insensitive order.
    std::vector<std::string> subkeys(const std::string& key) const;
    // The value names of key as first written ("" for the default value).
    std::vector<std::string> valueNames(const std::string& key) const;

protected:
    struct Value {
        std::string name; // as first written
        std::string data;
    };
    struct Key {
        std::string path;                    // normalised, as first written
        std::map<std::string, Value> values; // folded value name -> value
    };
    // Normalises the separators ("\\A\\\\B\\" -> "A\\B").
    static std::string normalise(const std::string& key);
    // Case folding for keys and value names (ASCII and Latin-1 letters).
    static std::string fold(const std::string& key);
    std::map<std::string, Key> keys_; // folded normalised path -> key
};

// A MemoryRegistry loaded from and saved to a text file, written back (whole, through a temporary file)
// after every change. The file starts with the line "orvex-registry 1"; then one "K|key" line per key and
// one "V|key|name|value" line per value, with '%', '|', CR and LF in fields written as %25, %7C, %0D, %0A.
// A missing file is an empty registry; a file that cannot be read throws RegistryError and is left as it is.
// A change that cannot be saved throws RegistryError and is undone in memory.
class FileRegistry : public MemoryRegistry {
public:
    explicit FileRegistry(std::filesystem::path file);
    void writeValue(const std::string& key, const std::string& name, const std::string& value) override;
    void createKey(const std::string& key) override;
    bool deleteKey(const std::string& key) override;
    const std::filesystem::path& file() const { return file_; }

private:
    void load();
    void save() const;
    std::filesystem::path file_;
};

// The registry the system reads (help) and writes (registration). The front end installs a FileRegistry;
// tests install a MemoryRegistry. Defaults to a process-wide MemoryRegistry; setRegistry(nullptr) returns
// to a fresh one.
IRegistry& registry();
void setRegistry(std::shared_ptr<IRegistry> r);

} // namespace orvex::com

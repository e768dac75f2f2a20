/*
 * Keeps a case-insensitive tree of registry keys and values in a map from folded, normalised path
 * to key, with paths and value names kept as first written. MemoryRegistry does the lookups and
 * edits. FileRegistry loads the text file once in its constructor through the base-class methods.
 * After each change it saves the whole map, and it puts the previous map back if saving throws.
 * Every public path goes through normalise and then fold, so differently spelled paths land on one
 * entry; registry() and setRegistry share one process-wide pointer to the current store.
 */
#include "platform/com/registry.hpp"

#include "base/files.hpp"
#include "wide.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

namespace orvex::com {

namespace {

constexpr const char* kFileHeader = "orvex-registry 1";

// The parent of a normalised path, or "" (the root) for a top-level key, e.g. "A\\B\\C" -> "A\\B"
// and "A" -> "".
std::string parentOf(const std::string& normalised) {
    const auto pos = normalised.rfind('\\');
    return pos == std::string::npos ? std::string() : normalised.substr(0, pos);
}

// Escapes the characters that would break a line: '|' splits fields, CR and LF end lines, and '%'
// itself so decoding stays unambiguous, e.g. "a|b%" -> "a%7Cb%25".
std::string encodeField(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '%':
            out += "%25";
            break;
        case '|':
            out += "%7C";
            break;
        case '\r':
            out += "%0D";
            break;
        case '\n':
            out += "%0A";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

// Reverses encodeField, also accepting lower-case hex; a '%' without two following characters, or
// with any other code, fails so a corrupt line is reported rather than read loosely.
bool decodeField(const std::string& s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out.push_back(s[i]);
            continue;
        }
        // A '%' needs two characters after it, so i + 2 must still be an index.
        if (i + 2 >= s.size()) return false;
        const std::string code = s.substr(i + 1, 2);
        if (code == "25")
            out.push_back('%');
        else if (code == "7C" || code == "7c")
            out.push_back('|');
        else if (code == "0D" || code == "0d")
            out.push_back('\r');
        else if (code == "0A" || code == "0a")
            out.push_back('\n');
        else
            return false;
        // Skips the two code characters; the loop's ++i passes the '%'.
        i += 2;
    }
    return true;
}

// Always returns at least one field (the whole line when there is no '|'), so fields[0] is always
// readable; "K|" gives {"K", ""}.
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const auto bar = line.find('|', start);
        fields.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return fields;
}

} // namespace

// Drops empty parts, so leading, trailing and repeated backslashes vanish; a path of only
// backslashes becomes "" (the root).
std::string MemoryRegistry::normalise(const std::string& key) {
    std::string out;
    std::size_t i = 0;
    while (i < key.size()) {
        const auto sep = key.find('\\', i);
        const auto part = key.substr(i, sep == std::string::npos ? std::string::npos : sep - i);
        if (!part.empty()) {
            if (!out.empty()) out.push_back('\\');
            out += part;
        }
        if (sep == std::string::npos) break;
        i = sep + 1;
    }
    return out;
}

std::string MemoryRegistry::fold(const std::string& key) {
    return foldCase(key);
}

bool MemoryRegistry::keyExists(const std::string& key) const {
    const auto n = normalise(key);
    // The root has no entry in keys_ yet always counts as existing.
    return n.empty() || keys_.count(fold(n)) > 0;
}

std::optional<std::string> MemoryRegistry::readValue(const std::string& key, const std::string& name) const {
    const auto k = keys_.find(fold(normalise(key)));
    if (k == keys_.end()) return std::nullopt;
    const auto v = k->second.values.find(fold(name));
    if (v == k->second.values.end()) return std::nullopt;
    return v->second.data;
}

void MemoryRegistry::createKey(const std::string& key) {
    std::string n = normalise(key);
    if (n.empty()) return; // the root always exists
    // Create the missing ancestors too, each spelled as this call spells it.
    while (!n.empty()) {
        // Walks up from the key itself and stops at the first entry already present, whose
        // ancestors were created along with it.
        auto [it, inserted] = keys_.try_emplace(fold(n));
        if (!inserted) break;
        // An existing key keeps its first spelling: a later "clsid" leaves "CLSID" in path.
        it->second.path = n;
        n = parentOf(n);
    }
}

void MemoryRegistry::writeValue(const std::string& key, const std::string& name, const std::string& value) {
    const std::string n = normalise(key);
    // The root holds no Key entry, so values there are refused before anything is created.
    if (n.empty()) throw std::invalid_argument("registry: values cannot be written at the root");
    createKey(n);
    auto& values = keys_[fold(n)].values;
    auto [it, inserted] = values.try_emplace(fold(name));
    // Writing a name again under another case keeps the first spelling and replaces only the data.
    if (inserted) it->second.name = name;
    it->second.data = value;
}

bool MemoryRegistry::deleteKey(const std::string& key) {
    const std::string n = normalise(key);
    if (n.empty()) return false;
    const std::string f = fold(n);
    auto it = keys_.find(f);
    if (it == keys_.end()) return false;
    // Descendants are the entries whose folded path starts with the key plus a backslash; the
    // backslash keeps a sibling such as "a\\bc" from matching "a\\b".
    const std::string prefix = f + '\\';
    it = keys_.erase(it);
    // Keys sharing the prefix are contiguous in the sorted map.
    for (auto sub = keys_.lower_bound(prefix);
         sub != keys_.end() && sub->first.compare(0, prefix.size(), prefix) == 0;) {
        sub = keys_.erase(sub);
    }
    return true;
}

std::vector<std::string> MemoryRegistry::subkeys(const std::string& key) const {
    const std::string n = normalise(key);
    // For the root the empty prefix matches every key, and the filter below keeps the top-level
    // ones.
    const std::string prefix = n.empty() ? std::string() : fold(n) + '\\';
    std::vector<std::string> out;
    for (auto it = keys_.lower_bound(prefix);
         it != keys_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
        // Folding never changes byte length, so the folded prefix length also cuts the stored
        // spelling at the right place.
        const std::string rest = it->second.path.substr(prefix.size());
        // Any further backslash marks a deeper descendant, not a direct child.
        if (rest.find('\\') == std::string::npos) out.push_back(rest);
    }
    return out;
}

std::vector<std::string> MemoryRegistry::valueNames(const std::string& key) const {
    std::vector<std::string> out;
    const auto k = keys_.find(fold(normalise(key)));
    if (k == keys_.end()) return out;
    // Names come out in folded order, the map's order.
    for (const auto& [folded, v] : k->second.values)
        out.push_back(v.name);
    return out;
}

// Loading here means an unreadable or corrupt file throws before the object exists.
FileRegistry::FileRegistry(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

void FileRegistry::load() {
    std::error_code ec;
    // A missing file is an empty registry; nothing is written until the first change.
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    if (!in) throw RegistryError("registry file " + file_.string() + " cannot be read");
    // Clears whatever earlier lines loaded before throwing, so no partly loaded state is left.
    const auto fail = [&](std::size_t line, const std::string& what) {
        keys_.clear();
        throw RegistryError("registry file " + file_.string() + " is corrupt (line " + std::to_string(line) +
                            "): " + what);
    };
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Accepts CRLF endings; a CR inside a field is written as %0D, so a final raw CR can only
        // belong to the line ending.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            if (line != kFileHeader)
                fail(number, "the first line is not \"" + std::string(kFileHeader) + "\"");
            continue;
        }
        if (line.empty()) continue;
        const auto fields = splitFields(line);
        std::string key;
        if (fields[0] == "K" && fields.size() == 2) {
            if (!decodeField(fields[1], key) || normalise(key).empty()) fail(number, "bad key");
            // Calls the base-class createKey rather than the override, which would save the file
            // for this line.
            MemoryRegistry::createKey(key);
        } else if (fields[0] == "V" && fields.size() == 4) {
            std::string name, value;
            if (!decodeField(fields[1], key) || normalise(key).empty() || !decodeField(fields[2], name) ||
                !decodeField(fields[3], value)) {
                fail(number, "bad value line");
            }
            MemoryRegistry::writeValue(key, name, value);
        } else {
            fail(number, "expected \"K|key\" or \"V|key|name|value\"");
        }
    }
    // A file with no lines at all is refused; a file holding only the header is an empty registry.
    if (number == 0) fail(1, "the file is empty");
}

// Builds the whole text in memory first. Each key gets a K line, which keeps keys that have no
// values, and keys follow the map's folded order.
void FileRegistry::save() const {
    std::ostringstream out;
    out << kFileHeader << '\n';
    for (const auto& [folded, key] : keys_) {
        out << "K|" << encodeField(key.path) << '\n';
        for (const auto& [vf, v] : key.values) {
            out << "V|" << encodeField(key.path) << '|' << encodeField(v.name) << '|' << encodeField(v.data)
                << '\n';
        }
    }
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // Written under a name of its own beside the file and renamed over it, so that an interrupted save never
    // leaves half a file and two processes saving at once never take each other's temporary file.
    if (!base::replaceFile(file_, out.str()))
        throw RegistryError("registry file " + file_.string() + " cannot be written");
}

void FileRegistry::writeValue(const std::string& key, const std::string& name, const std::string& value) {
    // Nothing changes: the file is left alone (every run registers the same values again).
    if (readValue(key, name) == std::optional<std::string>(value)) return;
    // A copy of the whole map, restored if save throws, so a failed write leaves memory as it was.
    auto before = keys_;
    MemoryRegistry::writeValue(key, name, value);
    try {
        save();
    } catch (...) {
        keys_ = std::move(before);
        throw;
    }
}

void FileRegistry::createKey(const std::string& key) {
    // An existing key is left alone without rewriting the file.
    if (keyExists(key)) return;
    auto before = keys_;
    MemoryRegistry::createKey(key);
    try {
        save();
    } catch (...) {
        keys_ = std::move(before);
        throw;
    }
}

bool FileRegistry::deleteKey(const std::string& key) {
    // Copied before deleting, because the base call has already removed the subtree by the time
    // saving can fail; a missing key returns false without saving.
    auto before = keys_;
    if (!MemoryRegistry::deleteKey(key)) return false;
    try {
        save();
    } catch (...) {
        keys_ = std::move(before);
        throw;
    }
    return true;
}

namespace {
std::shared_ptr<IRegistry>& currentRegistry() {
    // Created on first use; C++ initialises a function-local static once even when several threads
    // arrive together.
    static std::shared_ptr<IRegistry> r = std::make_shared<MemoryRegistry>();
    return r;
}
} // namespace

IRegistry& registry() {
    // The reference stays valid only while the installed store is still held; setRegistry drops
    // this pointer's hold on it.
    return *currentRegistry();
}

void setRegistry(std::shared_ptr<IRegistry> r) {
    // Passing nullptr installs a fresh empty MemoryRegistry, so registry() always has an object to
    // dereference.
    currentRegistry() = r ? std::move(r) : std::make_shared<MemoryRegistry>();
}

} // namespace orvex::com

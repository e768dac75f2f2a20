/*
 * Backs the header's string table: the same entry list is expanded into a constant array whose
 * positions match the key values, so a key serves as its own index. Lookups read the current
 * override table, which is the one the innermost live ScopedStringTable points at or else a
 * process-wide one built on first use, and installOverrides and clearOverrides rewrite that same
 * table. Name lookups go through a map built once from the array.
 */
#include "messages/resource_strings.hpp"

#include <array>
#include <unordered_map>

namespace orvex::messages {

namespace {

// Stringizing each key with #key makes every row's name its exact identifier, and the shared list
// order makes kEntries[i].key equal Recurso(i).
constexpr std::array<RecursoEntry, kRecursoCount> kEntries{{
#define ORVEX_RESOURCE_ENTRY(key, text) {Recurso::key, #key, text},
    ORVEX_RESOURCE_STRINGS(ORVEX_RESOURCE_ENTRY)
#undef ORVEX_RESOURCE_ENTRY
}};

// A Recurso cast from a negative or too-large number yields an index of kRecursoCount or more,
// which the lookups below reject.
constexpr std::size_t indexOf(Recurso key) {
    return static_cast<std::size_t>(key);
}

StringTable* actual = nullptr;

StringTable& processTable() {
    static StringTable table;
    return table;
}

const std::unordered_map<std::string_view, Recurso>& keysByName() {
    static const std::unordered_map<std::string_view, Recurso> byName = [] {
        std::unordered_map<std::string_view, Recurso> m;
        for (const auto& e : kEntries)
            m.emplace(e.name, e.key);
        return m;
    }();
    return byName;
}

} // namespace

struct StringTableAccess {
    static StringTable& current() { return actual ? *actual : processTable(); }
    static std::vector<std::optional<std::string>>& texts(StringTable& t) { return t.texts_; }
    static bool& any(StringTable& t) { return t.any_; }
};

StringTable::StringTable() : texts_(kRecursoCount) {}
StringTable::~StringTable() = default;

ScopedStringTable::ScopedStringTable(StringTable& table) : previous_(actual) {
    actual = &table;
}
ScopedStringTable::~ScopedStringTable() {
    actual = previous_;
}

const std::vector<RecursoEntry>& resourceTable() {
    static const std::vector<RecursoEntry> table(kEntries.begin(), kEntries.end());
    return table;
}

std::string resourceString(Recurso key) {
    const auto i = indexOf(key);
    if (i >= kRecursoCount) return {};
    // An engaged slot wins even when its text is empty.
    if (const auto& o = StringTableAccess::texts(StringTableAccess::current())[i]) return *o;
    return std::string(kEntries[i].defaultText);
}

std::string_view defaultResourceString(Recurso key) {
    const auto i = indexOf(key);
    return i < kRecursoCount ? kEntries[i].defaultText : std::string_view{};
}

std::string_view resourceName(Recurso key) {
    const auto i = indexOf(key);
    return i < kRecursoCount ? kEntries[i].name : std::string_view{};
}

std::optional<Recurso> resourceKeyByName(std::string_view name) {
    const auto& m = keysByName();
    if (auto it = m.find(name); it != m.end()) return it->second;
    return std::nullopt;
}

std::vector<std::string> installOverrides(const std::map<std::string, std::string>& nuevas) {
    std::vector<std::optional<std::string>> fresh(kRecursoCount);
    bool any = false;
    std::vector<std::string> unknown;
    // For {"Foo": "x", "Si": "Yes"}, the slot of Si gets "Yes", any becomes true and ["Foo"] is
    // returned; the table itself is only touched after the loop.
    for (const auto& [name, text] : nuevas) {
        if (auto key = resourceKeyByName(name)) {
            fresh[indexOf(*key)] = text;
            any = true;
        } else {
            unknown.push_back(name);
        }
    }
    StringTable& table = StringTableAccess::current();
    StringTableAccess::texts(table) = std::move(fresh);
    StringTableAccess::any(table) = any;
    return unknown;
}

void clearOverrides() {
    StringTable& table = StringTableAccess::current();
    StringTableAccess::texts(table).assign(kRecursoCount, std::nullopt);
    StringTableAccess::any(table) = false;
}

bool hasOverrides() {
    return StringTableAccess::any(StringTableAccess::current());
}

} // namespace orvex::messages

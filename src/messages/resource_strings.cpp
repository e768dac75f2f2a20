#include "messages/resource_strings.hpp"

#include <array>
#include <unordered_map>

namespace orvex::messages {

namespace {

constexpr std::array<RecursoEntry, kRecursoCount> kEntries{{
#define ORVEX_RESOURCE_ENTRY(key, text) {Recurso::key, #key, text},
    ORVEX_RESOURCE_STRINGS(ORVEX_RESOURCE_ENTRY)
#undef ORVEX_RESOURCE_ENTRY
}};

constexpr std::size_t indexOf(Recurso key) {
    return static_cast<std::size_t>(key);
}

// The installed language module's texts, by key index; empty slots use the default.
struct Overrides {
    std::array<std::optional<std::string>, kRecursoCount> texts;
    bool any = false;
};

Overrides& overrides() {
    static Overrides o;
    return o;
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

const std::vector<RecursoEntry>& resourceTable() {
    static const std::vector<RecursoEntry> table(kEntries.begin(), kEntries.end());
    return table;
}

std::string resourceString(Recurso key) {
    const auto i = indexOf(key);
    if (i >= kRecursoCount) return {};
    if (const auto& o = overrides().texts[i]) return *o;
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
    Overrides fresh;
    std::vector<std::string> unknown;
    for (const auto& [name, text] : nuevas) {
        if (auto key = resourceKeyByName(name)) {
            fresh.texts[indexOf(*key)] = text;
            fresh.any = true;
        } else {
            unknown.push_back(name);
        }
    }
    overrides() = std::move(fresh);
    return unknown;
}

void clearOverrides() {
    overrides() = Overrides{};
}

bool hasOverrides() {
    return overrides().any;
}

} // namespace orvex::messages

#pragma once
// "Did you mean ...?": the names nearest to a mistyped one, by edit distance.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::base {

// The Levenshtein distance between two byte strings (insertions, deletions and substitutions each cost 1),
// stopping early at `limit`: any distance above it is returned as limit + 1.
inline std::size_t editDistance(std::string_view a, std::string_view b, std::size_t limit) {
    if (a.size() > b.size()) std::swap(a, b);
    if (b.size() - a.size() > limit) return limit + 1;
    std::vector<std::size_t> row(a.size() + 1);
    for (std::size_t i = 0; i <= a.size(); ++i)
        row[i] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
        std::size_t diagonal = row[0];
        row[0] = j;
        std::size_t best = row[0];
        for (std::size_t i = 1; i <= a.size(); ++i) {
            const std::size_t above = row[i];
            row[i] = std::min({row[i] + 1, row[i - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
            best = std::min(best, row[i]);
        }
        if (best > limit) return limit + 1;
    }
    return std::min(row[a.size()], limit + 1);
}

// The candidates near enough to `wanted` to be what was meant (a third of its length, at least one edit;
// a candidate equal but for letter case always counts), nearest first, at most `most` of them, each once.
inline std::vector<std::string>
nearestNames(std::string_view wanted, const std::vector<std::string>& candidates, std::size_t most = 3) {
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    };
    const std::size_t limit = std::max<std::size_t>(1, wanted.size() / 3);
    const std::string wantedLower = lower(wanted);
    std::vector<std::pair<std::size_t, std::string>> scored;
    // Names longer than this are never suggested: comparing two of them would cost their lengths' product.
    constexpr std::size_t kLongestCompared = 256;
    if (wanted.size() > kLongestCompared) return {};
    for (const auto& c : candidates) {
        if (c.empty() || c == wanted || c.size() > kLongestCompared) continue;
        const std::size_t d = lower(c) == wantedLower ? 0 : editDistance(wanted, c, limit);
        if (d > limit) continue;
        if (std::any_of(scored.begin(), scored.end(), [&](const auto& s) { return s.second == c; })) continue;
        scored.emplace_back(d, c);
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> out;
    for (std::size_t i = 0; i < scored.size() && i < most; ++i)
        out.push_back(scored[i].second);
    return out;
}

// " (did you mean "A" or "B"?)" for the given names, or "" when there are none.
inline std::string suggestionText(const std::vector<std::string>& names) {
    if (names.empty()) return {};
    std::string text = " (did you mean ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += "\"" + names[i] + "\"";
    }
    return text + "?)";
}

// The suggestion text for the candidates nearest to `wanted`.
inline std::string didYouMean(std::string_view wanted, const std::vector<std::string>& candidates) {
    return suggestionText(nearestNames(wanted, candidates));
}

} // namespace orvex::base

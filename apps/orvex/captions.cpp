// Captions as a script writes them: menu and popup captions matched without their marks, lists of captions
// quoted for messages, and the nearest offered caption for a "did you mean".
#include "captions.hpp"

#include "base/nearest.hpp"

namespace orvex::app {

std::string plainCaption(const std::string& caption) {
    std::string s = caption;
    if (!s.empty() && s.front() == '-') s.erase(0, 1);
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') out += s[++i];
            continue;
        }
        out += s[i];
    }
    return out;
}

bool captionMatches(const std::string& offered, const std::string& written) {
    return offered == written || plainCaption(offered) == written;
}

std::string joinQuoted(const std::vector<std::string>& items) {
    std::string s;
    for (std::size_t i = 0; i < items.size(); ++i)
        s += (i ? ", \"" : "\"") + items[i] + "\"";
    return s;
}

std::string nearestCaption(const std::string& written, const std::vector<std::string>& offered) {
    std::vector<std::string> plain;
    for (const auto& o : offered)
        plain.push_back(plainCaption(o));
    return base::didYouMean(written, plain);
}

} // namespace orvex::app

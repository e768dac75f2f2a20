/*
 * Keeps the log of calls made on the panel and passes each call on to listeners. record() stores a
 * copy when keeping is on, then tells every listener present, even when listeners add or remove
 * others during that call. Per-method failures set with failCalls are thrown by checkCall, which
 * the panel entries consult before changing anything.
 */
#include "platform/panelctl/panel_journal.hpp"

#include "platform/com/error_info.hpp"

namespace orvex::panelctl {

std::string PanelCall::text() const {
    std::string out = target + "." + method + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        out += args[i];
    }
    return out + ")";
}

int PanelJournal::addListener(PanelListener listener) {
    // Ids start at 1 and are never reused, so a stale id cannot remove a newer listener; an
    // unknown id makes removeListener return false.
    const int id = nextId_++;
    listeners_.emplace_back(id, std::make_shared<const PanelListener>(std::move(listener)));
    return id;
}

bool PanelJournal::removeListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->first == id) {
            listeners_.erase(it);
            return true;
        }
    }
    return false;
}

void PanelJournal::record(PanelCall call) {
    if (keepCalls_) calls_.push_back(call);
    if (listeners_.empty()) return;
    // Listeners may change the list while they are told; tell the ones present now, skipping any removed.
    // They are told of this call's own copy, since they may record more calls (which moves the list's
    // entries).
    const PanelCall& current = call;
    if (listeners_.size() == 1) {
        // Holding its own shared_ptr keeps the function alive even if the listener removes itself
        // while it runs.
        const auto listener = listeners_.front().second;
        if (*listener) (*listener)(current);
        return;
    }
    // The copy fixes who is told: a listener added during this call hears only later calls, and
    // one removed before its turn is skipped after a check by id against the live list.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) {
        bool stillThere = false;
        for (const auto& l : listeners_)
            stillThere = stillThere || l.first == id;
        if (stillThere && *listener) (*listener)(current);
    }
}

std::vector<std::string> PanelJournal::callTexts() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const auto& c : calls_)
        out.push_back(c.text());
    return out;
}

void PanelJournal::failCalls(const std::string& method, com::HRESULT hr, const std::string& description) {
    // One failure per method; setting a second one for the same method replaces the first.
    failures_[method] = {hr, description};
}

void PanelJournal::checkCall(const std::string& method) const {
    const auto it = failures_.find(method);
    if (it != failures_.end()) throw com::ComError(it->second.first, it->second.second);
}

std::string PanelJournal::quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        // Example: the text a"b comes out as "a\"b", outer quotes included.
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

} // namespace orvex::panelctl

#pragma once
// What the panel was told: every call on the communicator, a model or a space, in order, and the listeners
// that want to hear of each one as it happens (a front end prints messages as they arrive).
#include "platform/com/hresult.hpp"
#include "platform/panelctl/panel_tree.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::panelctl {

struct PanelCall {
    // "IobjetoEventos", "IModelo[12]" (root package id) or "IEspacio[12/Espacio1]".
    std::string target;
    std::string method;
    // The arguments as text: strings in double quotes (with \" and \\), numbers in decimal, true/false.
    std::vector<std::string> args;
    // The message added, for nuevomensaje.
    std::optional<PanelMessage> message;
    // target + "." + method + "(" + args joined by ", " + ")", e.g. IModelo[12].CambiarEstado("COMPILADO").
    std::string text() const;
};

using PanelListener = std::function<void(const PanelCall&)>;

class PanelJournal {
public:
    // Listeners are told after the panel has changed; they may add or remove listeners while told.
    int addListener(PanelListener listener);
    bool removeListener(int id);
    void record(PanelCall call);
    // The calls kept so far. A front end that only listens turns keeping off (keepCalls(false)): the calls
    // are then told to the listeners and not kept, so that a long run holds no record of every call.
    const std::vector<PanelCall>& calls() const { return calls_; }
    void keepCalls(bool keep) { keepCalls_ = keep; }
    // The calls as text, one per entry (handy in tests).
    std::vector<std::string> callTexts() const;
    void clearCalls() { calls_.clear(); }

    // Makes every later call of `method` (on the communicator, a model or a space) fail with com::ComError
    // carrying hr and description before it changes anything, as a failing panel would; for tests of the
    // add-in's error handling.
    void failCalls(const std::string& method, com::HRESULT hr, const std::string& description);
    void clearFailures() { failures_.clear(); }
    // Throws the failure set for method, if any.
    void checkCall(const std::string& method) const;

    static std::string quote(std::string_view s);
    static std::string arg(std::int32_t v) { return std::to_string(v); }
    static std::string arg(bool v) { return v ? "true" : "false"; }

private:
    std::vector<PanelCall> calls_;
    // Shared, so that telling them needs no copy of the functions.
    std::vector<std::pair<int, std::shared_ptr<const PanelListener>>> listeners_;
    int nextId_ = 1;
    bool keepCalls_ = true;
    std::map<std::string, std::pair<com::HRESULT, std::string>> failures_;
};

} // namespace orvex::panelctl

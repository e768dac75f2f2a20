// Entry points for a runner that plays the host and the user (the host itself never calls them): the dialogs
// the add-in opens are forms of this module's own copy of the toolkit, so gestures for them are handed in
// here, and what this module's own panel was told is read back here (see README.md beside this folder).
// The project's headers come before the Windows ones (see bridge/abi.hpp).
// clang-format off
#include "platform/com/error_info.hpp"
#include "platform/panelctl/orvex_panel.hpp"
#include "platform/toolkit/driver.hpp"
#include "platform/win32/addin/runner_script.hpp"
#include "platform/win32/addin/module.hpp"
#include "platform/win32/bridge/abi_dispatch.hpp"
#include "platform/win32/bridge/abi_variant.hpp"
// clang-format on

#include <memory>

namespace orvex::win32 {

namespace {

constexpr const char* kRunnerSource = "Orvex_Addin.Runner";

// The scripted driver plays the dialogs once a runner has handed it gestures; before that the module has no
// dialog driver (a dialog fails clearly).
toolkit::ScriptedDriver& runnerDriver() {
    static toolkit::ScriptedDriver driver;
    static toolkit::ScopedDriver installed(driver);
    return driver;
}

} // namespace

HRESULT runnerFailure(HRESULT hr, const std::string& why) {
    setWindowsErrorInfo(why, kRunnerSource, GUID_NULL);
    return hr;
}

} // namespace orvex::win32

using namespace orvex;

// Queues the gestures (lines of text, see runner_script.hpp) for the dialogs the next events open. A wrong
// line queues nothing: E_INVALIDARG with the reason in the error info.
extern "C" HRESULT STDAPICALLTYPE OrvexRunnerDialogs(LPCWSTR gestures) {
    if (!gestures) return E_POINTER;
    try {
        win32::initialiseModule();
        const std::wstring text(gestures);
        win32::queueGestures(win32::runnerDriver(), com::fromWide(com::WideString(text.begin(), text.end())));
        return S_OK;
    } catch (const win32::ScriptError& e) {
        return win32::runnerFailure(E_INVALIDARG, e.what());
    } catch (const std::exception& e) {
        return win32::runnerFailure(E_UNEXPECTED, e.what());
    }
}

// The calls this module's panel received since the last read, one per line (IobjetoEventos.nuevomensaje(...)
// and the like), as a new BSTR the caller frees; empty when no panel is connected.
extern "C" HRESULT STDAPICALLTYPE OrvexRunnerPanel(BSTR* calls) {
    if (!calls) return E_POINTER;
    *calls = nullptr;
    try {
        win32::initialiseModule();
        std::string text;
        if (auto communicator = win32::panelComponent().communicator()) {
            for (const std::string& line : communicator->journal().callTexts())
                text += line + "\n";
            communicator->journal().clearCalls();
        }
        *calls = win32::toBstr(text);
        return *calls || text.empty() ? S_OK : E_OUTOFMEMORY;
    } catch (const std::exception& e) {
        return win32::runnerFailure(E_UNEXPECTED, e.what());
    }
}

// Gestures queued and not played yet (a runner checks that a dialog took all of its own).
extern "C" HRESULT STDAPICALLTYPE OrvexRunnerPending(LONG* steps) {
    if (!steps) return E_POINTER;
    *steps = static_cast<LONG>(win32::runnerDriver().pendingSteps());
    return S_OK;
}

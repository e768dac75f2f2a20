#pragma once
// The add-in's side of dialogs played by a session in another process.
//
// ForwardingDriver is the toolkit's driver and observer in the add-in's process: it forwards every request
// and event to the session's driver object (SessionDriver, session_driver.hpp) as late-bound calls, handing
// each modal form over as a FormHandle that the session drives gesture by gesture; the gestures run here,
// next to the form. What the session throws to end a dialog (toolkit::DialogLeftOpen, SessionStopped) is
// thrown again here, so the add-in's code unwinds exactly as it does when the session is in its process.
#include "platform/com/dispatch.hpp"
#include "platform/toolkit/driver.hpp"
#include "platform/toolkit_relay/dialog.hpp"

#include <memory>

namespace orvex::toolkit_relay {

// A form of this process served to the session: Caption, ClassName, IsModal, Perform, Expect, Describe.
class FormHandle : public com::IDispatch {
public:
    explicit FormHandle(std::shared_ptr<Dialog> dialog) : dialog_(std::move(dialog)) {}
    com::HRESULT GetIDsOfNames(const std::string& name, com::DispId& id) override;
    com::HRESULT Invoke(com::DispId id, const com::DispParams& params, com::Variant* result,
                        com::ExcepInfo* excep) override;

private:
    std::shared_ptr<Dialog> dialog_;
};

// This process's forms served to the session: TopForm.
class FormsObject : public com::IDispatch {
public:
    com::HRESULT GetIDsOfNames(const std::string& name, com::DispId& id) override;
    com::HRESULT Invoke(com::DispId id, const com::DispParams& params, com::Variant* result,
                        com::ExcepInfo* excep) override;
};

class ForwardingDriver : public toolkit::Driver, public toolkit::Observer {
public:
    // Attaches this process's forms object to the session's driver object.
    explicit ForwardingDriver(std::shared_ptr<com::IDispatch> sessionDriver);
    // Detaches it again.
    ~ForwardingDriver() override;
    ForwardingDriver(const ForwardingDriver&) = delete;
    ForwardingDriver& operator=(const ForwardingDriver&) = delete;

    void runModal(toolkit::Form& form) override;
    toolkit::MsgDlgBtn messageBox(const toolkit::MessageBoxRequest& request) override;
    std::optional<std::size_t> showPopup(const toolkit::PopupMenu& menu, int x, int y) override;
    std::optional<toolkit::Date> pickDate(const toolkit::DatePickRequest& request) override;
    std::optional<std::string> pickFile(const toolkit::FilePickRequest& request) override;
    void processMessages() override;

    void formOpened(const toolkit::Form& form) override;
    void formClosed(const toolkit::Form& form, toolkit::ModalResult result) override;
    void messageBoxShown(const toolkit::MessageBoxRecord& box) override;
    void popupShown(const toolkit::PopupRecord& popup) override;
    void keyPressed(const toolkit::Form& form, toolkit::KeyCode key,
                    const std::optional<std::string>& pressed) override;

private:
    std::shared_ptr<com::IDispatch> session_;
};

// A ForwardingDriver installed as this process's driver and observer while it lives.
class ScopedForwarding {
public:
    explicit ScopedForwarding(std::shared_ptr<com::IDispatch> sessionDriver);
    ScopedForwarding(const ScopedForwarding&) = delete;
    ScopedForwarding& operator=(const ScopedForwarding&) = delete;

private:
    ForwardingDriver driver_;
    toolkit::ScopedDriver driverScope_;
    toolkit::ScopedObserver observerScope_;
};

// The process-wide forwarding of an add-in host: installs a ScopedForwarding to the session's driver object
// (replacing one installed before); removeForwarding uninstalls it (nothing when none is installed).
void installForwarding(std::shared_ptr<com::IDispatch> sessionDriver);
void removeForwarding();

} // namespace orvex::toolkit_relay

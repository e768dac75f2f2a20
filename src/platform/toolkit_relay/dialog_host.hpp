#pragma once
// The side that plays the user (a session), as the toolkit's driver and observer see it with the forms
// turned into dialogs (dialog.hpp): the same calls reach it from the toolkit of its own process (LocalDriver)
// or from the toolkit of the add-in's process through the forwarding driver (forwarding.hpp) and the
// session's driver object (session_driver.hpp).
#include "platform/toolkit/driver.hpp"
#include "platform/toolkit_relay/dialog.hpp"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::toolkit_relay {

// Unwinds the code that showed a dialog or a message box once the session has stopped (a refusal ended a
// script); never reported as an error. The same exception in both processes.
struct SessionStopped : std::runtime_error {
    SessionStopped() : std::runtime_error("the session stopped") {}
};

class DialogHost {
public:
    virtual ~DialogHost() = default;
    // As toolkit::Driver: plays the user on the modal dialog until it closes, or throws
    // toolkit::DialogLeftOpen (or SessionStopped) to unwind the code that showed it.
    virtual void runModal(Dialog& dialog) = 0;
    virtual toolkit::MsgDlgBtn messageBox(const toolkit::MessageBoxRequest& request) = 0;
    // items: every item of the menu in order, hidden ones included (visible false); the answer is an index
    // into them, or nothing when the popup was dismissed.
    virtual std::optional<std::size_t> showPopup(const std::vector<toolkit::PopupItemInfo>& items, int x,
                                                 int y) = 0;
    virtual std::optional<toolkit::Date> pickDate(const toolkit::DatePickRequest& request) = 0;
    virtual std::optional<std::string> pickFile(const toolkit::FilePickRequest& request) = 0;
    virtual void processMessages() {}

    // As toolkit::Observer, with a form named by its caption and class name.
    virtual void formOpened(const std::string& /*caption*/, const std::string& /*className*/) {}
    virtual void formClosed(const std::string& /*caption*/, const std::string& /*className*/,
                            toolkit::ModalResult /*result*/) {}
    virtual void messageBoxShown(const toolkit::MessageBoxRecord& /*box*/) {}
    virtual void popupShown(const toolkit::PopupRecord& /*popup*/) {}
    virtual void keyPressed(const std::string& /*caption*/, const std::string& /*className*/,
                            toolkit::KeyCode /*key*/, const std::optional<std::string>& /*pressed*/) {}
};

// Every item of a popup menu, hidden ones included, as DialogHost::showPopup takes them.
std::vector<toolkit::PopupItemInfo> popupItems(const toolkit::PopupMenu& menu);

// The toolkit of this process driven by a DialogHost: install it with toolkit::ScopedDriver and
// toolkit::ScopedObserver.
class LocalDriver : public toolkit::Driver, public toolkit::Observer {
public:
    explicit LocalDriver(DialogHost& host) : host_(host) {}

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
    DialogHost& host_;
};

} // namespace orvex::toolkit_relay

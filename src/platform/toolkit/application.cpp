/*
 * Routes message-box and input processing requests to the active driver. MessageDlg fills a
 * MessageBoxRequest, lets the driver choose a button, rejects an answer the box did not offer, and
 * reports the finished exchange through detail::notifyMessageBox before returning the modal
 * result.
 */
#include "platform/toolkit/application.hpp"

#include "platform/toolkit/driver.hpp"

#include <algorithm>
#include <stdexcept>

namespace orvex::toolkit {

void ProcessMessages() {
    activeDriver().processMessages();
}

ModalResult MessageDlg(const std::string& text, MsgDlgType type, const std::vector<MsgDlgBtn>& buttons) {
    MessageBoxRequest request;
    request.title = messageTitle(type);
    request.text = text;
    request.type = type;
    // With no buttons given, the box offers Ok alone.
    request.buttons = buttons.empty() ? std::vector<MsgDlgBtn>{MsgDlgBtn::Ok} : buttons;
    MsgDlgBtn pressed = activeDriver().messageBox(request);
    // Help is rejected even when offered, so a Help press can never become a result and a faulty
    // driver fails loudly instead of returning.
    if (std::find(request.buttons.begin(), request.buttons.end(), pressed) == request.buttons.end() ||
        pressed == MsgDlgBtn::Help)
        throw std::logic_error(std::string("the driver pressed \"") + buttonCaption(pressed) +
                               "\", which the message box does not offer");
    MessageBoxRecord record{request.title,   request.text,           request.type,
                            request.buttons, buttonCaption(pressed), resultOf(pressed)};
    // Only validated exchanges are reported, after the driver answered and before the result goes
    // back.
    detail::notifyMessageBox(record);
    return record.result;
}

void ShowMessage(const std::string& text) {
    // Custom type, a single Ok button, and the result is discarded.
    MessageDlg(text, MsgDlgType::Custom, {MsgDlgBtn::Ok});
}

const char* modalResultName(ModalResult result) {
    switch (result) {
    case ModalResult::None:
        return "None";
    case ModalResult::Ok:
        return "Ok";
    case ModalResult::Cancel:
        return "Cancel";
    case ModalResult::Abort:
        return "Abort";
    case ModalResult::Retry:
        return "Retry";
    case ModalResult::Ignore:
        return "Ignore";
    case ModalResult::Yes:
        return "Yes";
    case ModalResult::No:
        return "No";
    case ModalResult::Close:
        return "Close";
    case ModalResult::All:
        return "All";
    case ModalResult::NoToAll:
        return "NoToAll";
    case ModalResult::YesToAll:
        return "YesToAll";
    }
    // Reached only for a value outside the enumerators.
    return "None";
}

} // namespace orvex::toolkit

/*
 * Adapts this process's toolkit driver and observer calls to a DialogHost. Forms are either
 * wrapped as dialogs through localDialog or named by caption and class name, popup menus become
 * item lists, and every other request passes through unchanged.
 */
#include "platform/toolkit_relay/dialog_host.hpp"

#include "platform/toolkit/popup_menu.hpp"

namespace orvex::toolkit_relay {

std::vector<toolkit::PopupItemInfo> popupItems(const toolkit::PopupMenu& menu) {
    std::vector<toolkit::PopupItemInfo> items;
    // Hidden items are copied too, so the index the host answers lines up with menu.Items().
    for (const auto& item : menu.Items())
        items.push_back({item->Caption(), item->Enabled(), item->Default(), item->Visible()});
    return items;
}

void LocalDriver::runModal(toolkit::Form& form) {
    // The LocalDialog wrapper is a temporary that lasts only until host_.runModal returns; since
    // it holds a FormRef, a form destroyed during the call makes later calls on it refuse.
    host_.runModal(*localDialog(form));
}

toolkit::MsgDlgBtn LocalDriver::messageBox(const toolkit::MessageBoxRequest& request) {
    return host_.messageBox(request);
}

std::optional<std::size_t> LocalDriver::showPopup(const toolkit::PopupMenu& menu, int x, int y) {
    return host_.showPopup(popupItems(menu), x, y);
}

std::optional<toolkit::Date> LocalDriver::pickDate(const toolkit::DatePickRequest& request) {
    return host_.pickDate(request);
}

std::optional<std::string> LocalDriver::pickFile(const toolkit::FilePickRequest& request) {
    return host_.pickFile(request);
}

void LocalDriver::processMessages() {
    host_.processMessages();
}

void LocalDriver::formOpened(const toolkit::Form& form) {
    host_.formOpened(form.Caption(), form.ClassName());
}

void LocalDriver::formClosed(const toolkit::Form& form, toolkit::ModalResult result) {
    host_.formClosed(form.Caption(), form.ClassName(), result);
}

void LocalDriver::messageBoxShown(const toolkit::MessageBoxRecord& box) {
    host_.messageBoxShown(box);
}

void LocalDriver::popupShown(const toolkit::PopupRecord& popup) {
    host_.popupShown(popup);
}

void LocalDriver::keyPressed(const toolkit::Form& form, toolkit::KeyCode key,
                             const std::optional<std::string>& pressed) {
    host_.keyPressed(form.Caption(), form.ClassName(), key, pressed);
}

} // namespace orvex::toolkit_relay

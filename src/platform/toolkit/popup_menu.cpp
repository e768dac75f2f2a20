/*
 * Strips access-key marks and runs a popup menu: Popup lets OnPopup adjust the items, asks the
 * active driver for a choice by index into the items, reports the shown items and chosen caption
 * through detail::notifyPopup, and only then clicks the chosen item.
 */
#include "platform/toolkit/popup_menu.hpp"

namespace orvex::toolkit {

std::string stripAccessKeys(const std::string& caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // A single '&' is dropped and "&&" becomes one '&': "&&Save &As" gives "&Save As", and a
        // trailing '&' vanishes.
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

bool MenuItem::Click() {
    if (!enabled_ || !visible_) return false;
    if (OnClick) {
        // The handler runs from a copy: it may replace this item's handler, or the menu, while it runs.
        auto handler = OnClick;
        handler(*this);
    }
    return true;
}

MenuItem& PopupMenu::AddItem(std::string name, std::string caption) {
    items_.push_back(std::make_unique<MenuItem>(std::move(name), std::move(caption)));
    return *items_.back();
}

MenuItem* PopupMenu::FindItem(const std::string& nameOrCaption) const {
    // Every name is checked before any caption, so a name wins over another item's caption; an
    // empty name never matches.
    for (const auto& item : items_)
        if (!item->Name().empty() && item->Name() == nameOrCaption) return item.get();
    for (const auto& item : items_)
        if (item->Caption() == nameOrCaption || stripAccessKeys(item->Caption()) == nameOrCaption)
            return item.get();
    return nullptr;
}

std::vector<PopupItemInfo> PopupMenu::Describe() const {
    std::vector<PopupItemInfo> info;
    for (const auto& item : items_)
        if (item->Visible()) info.push_back({item->Caption(), item->Enabled(), item->Default(), true});
    return info;
}

void PopupMenu::Popup(int x, int y) {
    if (OnPopup) OnPopup(*this);
    std::optional<std::size_t> choice = activeDriver().showPopup(*this, x, y);
    PopupRecord record;
    record.x = x;
    record.y = y;
    record.items = Describe();
    MenuItem* chosen = nullptr;
    // An index past the end, a disabled item or a hidden one counts as a dismissal: nothing is
    // clicked and the record has no chosen caption.
    if (choice && *choice < items_.size()) {
        chosen = items_[*choice].get();
        if (!chosen->Enabled() || !chosen->Visible()) chosen = nullptr;
    }
    if (chosen != nullptr) record.chosen = chosen->Caption();
    detail::notifyPopup(record);
    if (chosen != nullptr) chosen->Click(); // last: nothing of the menu is used after the handler starts
}

} // namespace orvex::toolkit

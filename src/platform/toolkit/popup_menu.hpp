#pragma once
// A popup menu: items with caption, enabled state and a default (bold) item, shown at a position through the
// active driver, which chooses an item or dismisses the menu. The chosen item's OnClick runs after the driver
// has answered; the menu touches nothing of itself after starting the handler, so the handler may even
// replace the menu (the owner must still not free it from inside its own click handler).
#include "platform/toolkit/driver.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex::toolkit {

class MenuItem {
public:
    MenuItem(std::string name, std::string caption) : name_(std::move(name)), caption_(std::move(caption)) {}
    const std::string& Name() const { return name_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool Default() const { return default_; }
    void SetDefault(bool value) { default_ = value; }

    // Runs OnClick; refused (false) when the item is disabled or hidden.
    bool Click();

    std::function<void(MenuItem&)> OnClick;

private:
    std::string name_;
    std::string caption_;
    bool enabled_ = true;
    bool visible_ = true;
    bool default_ = false;
};

class PopupMenu {
public:
    PopupMenu() = default;
    virtual ~PopupMenu() = default;
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    MenuItem& AddItem(std::string name, std::string caption);
    const std::vector<std::unique_ptr<MenuItem>>& Items() const { return items_; }
    // The item with this name, else with this caption (ignoring '&'); null when none.
    MenuItem* FindItem(const std::string& nameOrCaption) const;

    // Shows the menu at screen position (x, y): runs OnPopup, asks the driver, tells the observers, then runs
    // the chosen item's OnClick when it is enabled and visible.
    void Popup(int x, int y);
    // What a front end shows: the visible items with their state.
    std::vector<PopupItemInfo> Describe() const;

    std::function<void(PopupMenu&)> OnPopup;

private:
    std::vector<std::unique_ptr<MenuItem>> items_;
};

// A caption without its access-key marks ("&Abrir" -> "Abrir"; "&&" stays one '&').
std::string stripAccessKeys(const std::string& caption);

} // namespace orvex::toolkit

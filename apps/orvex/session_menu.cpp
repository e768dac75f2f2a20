// Menu gestures: walking the add-in's menus level by level (EA_GetMenuItems), asking the items' state
// (EA_GetMenuState) and clicking one (EA_MenuClick).
#include "captions.hpp"
#include "platform/host/repository.hpp"
#include "platform/toolkit/gestures.hpp"
#include "session.hpp"
#include "session_impl.hpp"

#include <algorithm>

namespace orvex::app {

// Asks the add-in for the captions offered at one level of the menus under location. menuGesture
// passes an empty menuName for the first level, and after that the caption chosen one level up. A
// failed call gives nullopt.
std::optional<std::vector<std::string>> Session::menuLevel(const std::string& location,
                                                           const std::string& menuName) {
    com::Variant items;
    if (!callAddin("EA_GetMenuItems", addin::kDispEA_GetMenuItems,
                   {com::Variant::fromDispatch(impl_->hostForAddin), com::Variant::fromString(location),
                    com::Variant::fromString(menuName)},
                   &items))
        return std::nullopt;
    return items.asStringList();
}

std::optional<bool> Session::menuItemEnabled(const std::string& location, const std::string& menuName,
                                             const std::string& item) {
    // enabled starts true, so an item whose state the add-in leaves unset counts as enabled;
    // checked is passed to the call but never returned.
    com::VariantBool enabled = com::VARIANT_TRUE, checked = com::VARIANT_FALSE;
    if (!callAddin("EA_GetMenuState", addin::kDispEA_GetMenuState,
                   {com::Variant::fromDispatch(impl_->hostForAddin), com::Variant::fromString(location),
                    com::Variant::fromString(menuName), com::Variant::fromString(item),
                    com::Variant::byRefBool(&enabled), com::Variant::byRefBool(&checked)}))
        return std::nullopt;
    return enabled != 0;
}

void Session::menuGesture(const Gesture& g, bool click) {
    const std::string& location = g.args[0];
    // args[0] is the menu location; each caption written after it names one level of the path.
    const std::vector<std::string> written(g.args.begin() + 1, g.args.end());
    // The submenus to walk: every caption but the item for a click, every caption for menustate.
    const std::size_t submenus = click ? written.size() - 1 : written.size();
    std::string menuName;
    std::vector<std::string> path;
    std::string shown = location;
    // The bound stops a click at the level of its last caption and lets menustate run one level
    // further, to where level equals written.size(). A menustate with no captions lists the top
    // level at once.
    for (std::size_t level = 0; level <= submenus && level < written.size() + (click ? 0 : 1); ++level) {
        auto offered = menuLevel(location, menuName);
        // A failed add-in call ends the gesture with nothing further recorded here.
        if (!offered) return;
        if (level == written.size()) {
            // menustate: the level reached; ask the state of each item.
            std::vector<Transcript::MenuItem> states;
            for (const auto& item : *offered) {
                const auto enabled = menuItemEnabled(location, menuName, item);
                if (!enabled) return;
                states.push_back({item, *enabled});
            }
            // path holds the captions walked, without the location.
            transcript_.menu(location, path, states);
            return;
        }
        const std::string& want = written[level];
        // The first offered caption that captionMatches accepts is taken, so the written caption
        // need not equal it exactly.
        auto it = std::find_if(offered->begin(), offered->end(),
                               [&](const std::string& o) { return captionMatches(o, want); });
        if (it == offered->end()) {
            // shown names the menu reached so far, such as the location followed by " / File".
            refuse("\"" + want + "\" is not offered in the menu " + shown +
                   (offered->empty() ? " (the menu is empty)" : " (offered: " + joinQuoted(*offered) + ")") +
                   nearestCaption(want, *offered));
            return;
        }
        if (click && level == written.size() - 1) {
            const std::string item = *it;
            // The state is asked just before the click; a disabled item is refused and
            // EA_MenuClick is not called.
            const auto enabled = menuItemEnabled(location, menuName, item);
            if (!enabled) return;
            if (!*enabled) {
                refuse("the menu item \"" + item + "\" is disabled");
                return;
            }
            // A click that succeeds while the session runs but leaves the effects count unchanged
            // is refused; a failed call is not refused here.
            const std::size_t before = impl_->effects;
            const bool ok = callAddin("EA_MenuClick", addin::kDispEA_MenuClick,
                                      {com::Variant::fromDispatch(impl_->hostForAddin),
                                       com::Variant::fromString(location), com::Variant::fromString(menuName),
                                       com::Variant::fromString(item)});
            if (ok && !stopped_ && impl_->effects == before)
                refuse("the menu item \"" + item + "\" did nothing");
            return;
        }
        // The offered spelling, not the written one, is used in the next level's calls and in
        // path.
        menuName = *it;
        path.push_back(*it);
        shown += " / " + *it;
    }
}

} // namespace orvex::app

#pragma once
// The end of an in-place edit, shared by the list view and the tree view. The edit is over before any
// handler runs; a refused edit tells OnCancelEdit; an accepted one hands the text to OnEdited (which may
// change it), then store puts it into the item unless the handler removed the item.
#include "platform/toolkit/form.hpp"

#include <string>
#include <utility>

namespace orvex::toolkit::detail {

template <class View, class Item, class Store>
void endInPlaceEdit(View& view, Item*& editing, std::string& editText, bool accept, Store&& store) {
    if (editing == nullptr) return;
    Item* item = editing;
    std::string text = std::move(editText);
    editing = nullptr;
    editText.clear();
    Form::InputScope scope(view.Owner());
    if (!accept) {
        if (view.OnCancelEdit) {
            auto handler = view.OnCancelEdit;
            handler(view, *item);
        }
        return;
    }
    if (view.OnEdited) {
        auto handler = view.OnEdited;
        handler(view, *item, text);
    }
    store(*item, std::move(text));
}

} // namespace orvex::toolkit::detail

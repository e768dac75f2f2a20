/*
 * Implements the grid's gestures as a person would make them. SelectRow checks that the grid is
 * showing and enabled on an enabled form, focuses it and reports a changed selection. SetCell and
 * PressEllipsis select the row first and then apply their own row rules before running their hook.
 * A refusal returns false and, when why is given, a sentence naming the grid and the 1-based row.
 */
#include "platform/toolkit/value_grid.hpp"

#include "platform/toolkit/lookup.hpp"

#include <algorithm>

namespace orvex::toolkit {

ValueGrid::ValueGrid(Form& owner, std::string name, GroupBox* parent)
    : Control(owner, std::move(name), {}, parent) {}

void ValueGrid::SetTitles(std::string keyTitle, std::string valueTitle) {
    keyTitle_ = std::move(keyTitle);
    valueTitle_ = std::move(valueTitle);
}

int ValueGrid::AddRow(std::string key, std::string value, std::any data) {
    ValueRow row;
    row.key = std::move(key);
    row.value = std::move(value);
    row.data = std::move(data);
    rows_.push_back(std::move(row));
    // The new row is always last, so its index is the count less one: the first row added answers
    // 0.
    return RowCount() - 1;
}

void ValueGrid::Clear() {
    rows_.clear();
    // The selection is reset together with the rows, so no index outlives them.
    selected_ = -1;
}

int ValueGrid::FindKey(const std::string& key) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].key == key) return static_cast<int>(i);
    return -1;
}

int ValueGrid::FindRow(const std::string& ref) const {
    const int number = parseItemNumber(ref);
    // parseItemNumber's result counts as a 1-based number only inside 1..RowCount: "3" on a
    // five-row grid gives index 2, while any other result falls back to matching the text as a
    // key.
    if (number >= 1 && number <= RowCount()) return number - 1;
    return FindKey(ref);
}

bool ValueGrid::usable(std::string* why) const {
    const bool ok = IsShowing() && IsEnabledInContext() && Owner().Enabled();
    if (!ok && why != nullptr) *why = "\"" + displayName(*this) + "\" is disabled";
    return ok;
}

bool ValueGrid::SelectRow(int index, std::string* why) {
    if (!usable(why)) return false;
    if (index < 0 || index >= RowCount()) {
        if (why != nullptr)
            *why = "no row " + std::to_string(index + 1) + " in \"" + displayName(*this) + "\"";
        return false;
    }
    Form::InputScope scope(Owner());
    SetFocus();
    // Reselecting the current row still focuses the grid but runs no OnSelectRow.
    if (selected_ != index) {
        selected_ = index;
        if (OnSelectRow) {
            // The handler is called through a copy, so it stays alive even if it replaces or
            // clears OnSelectRow while running.
            auto handler = OnSelectRow;
            handler(*this, index);
        }
    }
    return true;
}

bool ValueGrid::SetCell(int index, const std::string& text, std::string* why) {
    // Selection comes before the read-only checks, so a refused edit still leaves the row selected
    // and may have run OnSelectRow.
    if (!SelectRow(index, why)) return false;
    const ValueRow& row = rows_[static_cast<std::size_t>(index)];
    const std::string where =
        "row " + std::to_string(index + 1) + " (" + row.key + ") of \"" + displayName(*this) + "\"";
    if (readOnly_) {
        if (why != nullptr) *why = "\"" + displayName(*this) + "\" is read-only";
        return false;
    }
    // The pick list is checked before the row's own read-only flag, so a read-only row with a pick
    // list still takes any listed item; the grid-wide flag above refuses either way.
    if (!row.pickList.empty()) {
        if (std::find(row.pickList.begin(), row.pickList.end(), text) == row.pickList.end()) {
            if (why != nullptr) *why = "\"" + text + "\" is not offered by " + where;
            return false;
        }
    } else if (row.readOnly) {
        if (why != nullptr) *why = where + " is read-only";
        return false;
    }
    Form::InputScope scope(Owner());
    std::string value = text;
    if (OnValidate) {
        auto handler = OnValidate;
        // A false answer still makes SetCell succeed, but nothing is stored and OnChange does not
        // run.
        if (!handler(*this, index, value)) return true; // handled: the old value stays
    }
    // The index is checked against the row count again before the value is written.
    if (index >= RowCount()) return true;
    rows_[static_cast<std::size_t>(index)].value = std::move(value);
    if (OnChange) {
        auto handler = OnChange;
        handler(*this, index);
    }
    return true;
}

bool ValueGrid::PressEllipsis(int index, std::string* why) {
    if (!SelectRow(index, why)) return false;
    // The ellipsis check comes after selection, so a row without the button is still selected.
    if (!rows_[static_cast<std::size_t>(index)].ellipsis) {
        if (why != nullptr)
            *why = "row " + std::to_string(index + 1) + " of \"" + displayName(*this) +
                   "\" has no ellipsis button";
        return false;
    }
    Form::InputScope scope(Owner());
    if (OnEllipsis) {
        auto handler = OnEllipsis;
        handler(*this, index);
    }
    return true;
}

} // namespace orvex::toolkit

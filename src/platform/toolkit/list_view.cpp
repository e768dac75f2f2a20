/*
 * Keeps a list view's rows as ListItems it owns, in display order, with the selected row and the
 * row being edited in place held as raw pointers into them; Delete and Clear reset those pointers
 * before the rows are destroyed. The gesture methods check usable(), open an InputScope on the
 * owning form, and copy each handler before calling it. Handlers may remove rows, so the methods
 * look each row up again with IndexOf after handlers run. An in-place edit begins in BeginEdit and
 * ends through detail::endInPlaceEdit, on Enter or Escape, loss of focus, or a new BeginEdit.
 */
#include "platform/toolkit/list_view.hpp"

#include "platform/toolkit/in_place_edit.hpp"
#include "platform/toolkit/lookup.hpp"

namespace orvex::toolkit {

// Column 0 is the caption and column n is subItems_[n-1]; a missing column reads as "", e.g. an
// item with two sub-items gives "" for column 3.
std::string ListItem::ColumnText(std::size_t column) const {
    if (column == 0) return caption_;
    return column - 1 < subItems_.size() ? subItems_[column - 1] : std::string();
}

// Grows the sub-items to reach the column: column 3 on an item with one sub-item resizes to three
// and writes index 2.
void ListItem::SetColumnText(std::size_t column, std::string text) {
    if (column == 0) {
        caption_ = std::move(text);
        return;
    }
    if (subItems_.size() < column) subItems_.resize(column);
    subItems_[column - 1] = std::move(text);
}

int ListItem::Index() const {
    return owner_->IndexOf(this);
}

bool ListItem::Selected() const {
    return owner_->Selected() == this;
}

ListView::ListView(Form& owner, std::string name, GroupBox* parent)
    : Control(owner, std::move(name), {}, parent) {}

// The returned reference points into columns_ and may dangle after a later AddColumn.
ListColumn& ListView::AddColumn(std::string caption, ColumnKind kind, int width) {
    columns_.push_back({std::move(caption), kind, width});
    return columns_.back();
}

// Gives 0 when there are no columns or none of them is a Text column.
std::size_t ListView::FirstTextColumn() const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].kind == ColumnKind::Text) return i;
    return 0;
}

ListItem& ListView::AddItem(std::string caption, std::vector<std::string> subItems, std::any data) {
    items_.push_back(
        std::make_unique<ListItem>(*this, std::move(caption), std::move(subItems), std::move(data)));
    return *items_.back();
}

// Out-of-range indexes are ignored.
void ListView::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    ListItem* doomed = items_[static_cast<std::size_t>(index)].get();
    if (selected_ == doomed) selected_ = nullptr;
    if (editing_ == doomed) editing_ = nullptr;
    items_.erase(items_.begin() + index);
}

void ListView::Clear() {
    selected_ = nullptr;
    editing_ = nullptr;
    items_.clear();
}

std::vector<ListItem*> ListView::Items() const {
    std::vector<ListItem*> list;
    for (const auto& i : items_)
        list.push_back(i.get());
    return list;
}

int ListView::IndexOf(const ListItem* item) const {
    if (item == nullptr) return -1;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
}

int ListView::CheckedCount() const {
    int n = 0;
    for (const auto& i : items_)
        n += i->Checked() ? 1 : 0;
    return n;
}

bool ListView::usable() const {
    return IsShowing() && IsEnabledInContext() && Owner().Enabled();
}

// The previous row is deselected before the new one is reported. OnClick runs even when the row
// was already selected.
bool ListView::Select(ListItem& item) {
    if (!usable() || IndexOf(&item) < 0) return false;
    Form::InputScope scope(Owner());
    SetFocus();
    if (selected_ != &item) {
        ListItem* previous = selected_;
        selected_ = &item;
        if (OnSelectItem) {
            auto handler = OnSelectItem;
            if (previous != nullptr) handler(*this, previous, false);
            handler(*this, &item, true);
        }
    }
    if (OnClick) {
        auto handler = OnClick;
        handler(*this);
    }
    return true;
}

// Returns false when the list has no check boxes; OnItemChecked runs only when the mark really
// changes, while OnClick runs either way.
bool ListView::CheckItem(ListItem& item, bool checked) {
    if (!usable() || !checkBoxes_ || IndexOf(&item) < 0) return false;
    Form::InputScope scope(Owner());
    SetFocus();
    if (item.Checked() != checked) {
        item.SetChecked(checked);
        if (OnItemChecked) {
            auto handler = OnItemChecked;
            handler(*this, item);
        }
    }
    if (OnClick) {
        auto handler = OnClick;
        handler(*this);
    }
    return true;
}

// The outer scope spans both Select and OnDblClick, so a result set in either closes the form only
// afterwards. If Select's handlers removed the row, OnDblClick is skipped and the call still
// returns true.
bool ListView::DblClick(ListItem& item) {
    if (!usable() || IndexOf(&item) < 0) return false;
    Form::InputScope scope(Owner());
    Select(item);
    if (OnDblClick && IndexOf(&item) >= 0) {
        auto handler = OnDblClick;
        handler(*this, &item);
    }
    return true;
}

// An edit already under way is accepted first. OnEditing may veto the edit or remove the row,
// which is why the row is looked up again before the edit starts; the starting text is the
// column's current text.
bool ListView::BeginEdit(ListItem& item, std::size_t column) {
    if (readOnly_ || !IsShowing() || !IsEnabledInContext() || IndexOf(&item) < 0) return false;
    if (editing_ != nullptr) EndEdit(true);
    bool allow = true;
    if (OnEditing) {
        auto handler = OnEditing;
        handler(*this, item, allow);
    }
    if (!allow || IndexOf(&item) < 0) return false;
    SetFocus();
    editing_ = &item;
    editColumn_ = column;
    editText_ = item.ColumnText(column);
    return true;
}

// The store step writes into the edited column only if OnEdited left the row in the list.
void ListView::EndEdit(bool accept) {
    const std::size_t column = editColumn_;
    detail::endInPlaceEdit(*this, editing_, editText_, accept, [&](ListItem& item, std::string text) {
        if (IndexOf(&item) >= 0) item.SetColumnText(column, std::move(text));
    });
}

// Losing the focus accepts the edit in progress, as Enter would.
void ListView::focusLost() {
    EndEdit(true);
}

// Iterates a snapshot of the rows, so OnDrawItem may remove rows; a removed row is skipped by
// pointer comparison only.
void ListView::paint() {
    if (OnDrawItem) {
        auto handler = OnDrawItem;
        for (ListItem* item : Items())
            if (IndexOf(item) >= 0) handler(*this, *item);
    }
    if (OnPaint) {
        auto handler = OnPaint;
        handler(*this);
    }
}

// While editing, any key ends the edit and counts as consumed; only Enter accepts it, so Escape or
// any other key cancels.
bool ListView::editingKey(KeyCode key) {
    if (editing_ == nullptr) return false;
    EndEdit(key == KeyCode::Enter);
    return true;
}

// A number from 1 to Count() selects by position before text is compared, so in a list of two or
// more rows "2" names the second row even if another row's text is "2"; any other ref, such as "3"
// in a two-row list, is matched against the first text column.
ListItem* ListView::FindRow(const std::string& ref) const {
    const int number = parseItemNumber(ref);
    if (number >= 1 && number <= Count()) return items_[static_cast<std::size_t>(number - 1)].get();
    const std::size_t column = FirstTextColumn();
    for (const auto& item : items_)
        if (item->ColumnText(column) == ref) return item.get();
    return nullptr;
}

// Reads "" when no row is selected.
std::string ListView::ValueText() const {
    return selected_ != nullptr ? selected_->ColumnText(FirstTextColumn()) : "";
}

} // namespace orvex::toolkit

#pragma once
// A report-style list: columns, rows with sub-items, check boxes, images, one selected row, and in-place
// editing of a cell (Enter keeps the text, Escape drops it).
//
// Columns map to the row's texts by position: column 0 shows Caption, column i shows SubItems[i-1]. A column
// marked Icon or Check shows no text of its own; the first Text column is the row's "first text column", by
// which a person names a row.
#include "platform/toolkit/control.hpp"
#include "platform/toolkit/form.hpp"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex::toolkit {

enum class ColumnKind { Text, Icon, Check };

struct ListColumn {
    std::string caption;
    ColumnKind kind = ColumnKind::Text;
    int width = 0;
};

class ListView;

class ListItem {
public:
    ListItem(ListView& owner, std::string caption, std::vector<std::string> subItems, std::any data)
        : Data(std::move(data)), owner_(&owner), caption_(std::move(caption)),
          subItems_(std::move(subItems)) {}
    ListItem(const ListItem&) = delete;
    ListItem& operator=(const ListItem&) = delete;

    ListView& Owner() const { return *owner_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    std::vector<std::string>& SubItems() { return subItems_; }
    const std::vector<std::string>& SubItems() const { return subItems_; }
    // Column 0 is Caption; column i is SubItems[i-1] ("" when missing).
    std::string ColumnText(std::size_t column) const;
    void SetColumnText(std::size_t column, std::string text);

    bool Checked() const { return checked_; }
    // Sets the check mark without running any handler.
    void SetChecked(bool checked) { checked_ = checked; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index) { imageIndex_ = index; }
    // Images of the sub-item columns (-1: none), by sub-item position.
    std::vector<int> SubItemImages;

    int Index() const;
    bool Selected() const;

    std::any Data;

private:
    ListView* owner_;
    std::string caption_;
    std::vector<std::string> subItems_;
    bool checked_ = false;
    int imageIndex_ = -1;
};

class ListView : public Control {
public:
    ListView(Form& owner, std::string name, GroupBox* parent = nullptr);
    ControlKind Kind() const override { return ControlKind::ListView; }

    ListColumn& AddColumn(std::string caption, ColumnKind kind = ColumnKind::Text, int width = 0);
    const std::vector<ListColumn>& Columns() const { return columns_; }
    // Index of the first Text column (0 when there are no columns).
    std::size_t FirstTextColumn() const;

    bool CheckBoxes() const { return checkBoxes_; }
    void SetCheckBoxes(bool value) { checkBoxes_ = value; }
    // A read-only list cannot be edited in place.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    bool RowSelect() const { return rowSelect_; }
    void SetRowSelect(bool value) { rowSelect_ = value; }

    ListItem& AddItem(std::string caption, std::vector<std::string> subItems = {}, std::any data = {});
    // Removing rows runs no handler; a removed selected row leaves nothing selected, a removed row being
    // edited ends its edit.
    void Delete(int index);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    ListItem& Item(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
    std::vector<ListItem*> Items() const;
    int IndexOf(const ListItem* item) const;

    ListItem* Selected() const { return selected_; }
    int ItemIndex() const { return IndexOf(selected_); }
    // Selects (or, with null, deselects) without running handlers.
    void SetSelected(ListItem* item) { selected_ = item; }
    int CheckedCount() const;

    // A person's click on a row: selects it (OnSelectItem for the row left and the row taken, when the
    // selection changes), then OnClick. Refused (false) when the list is disabled or hidden.
    bool Select(ListItem& item);
    // A person's click on a row's check box, leaving it checked or not: OnItemChecked when the mark changes,
    // then OnClick. Refused when the list has no check boxes.
    bool CheckItem(ListItem& item, bool checked);
    // A person's double click on a row: selects it, then OnDblClick.
    bool DblClick(ListItem& item);

    // In-place editing of one cell (column 0 by default): OnEditing may refuse. The edit ends with EndEdit,
    // Enter or Escape, or when the focus leaves the list.
    bool BeginEdit(ListItem& item, std::size_t column = 0);
    bool IsEditing() const { return editing_ != nullptr; }
    ListItem* EditingItem() const { return editing_; }
    const std::string& EditText() const { return editText_; }
    // What the person types in the editor.
    void SetEditText(std::string text) { editText_ = std::move(text); }
    // accept: OnEdited may change the text, which then goes into the cell; otherwise OnCancelEdit.
    void EndEdit(bool accept);

    // A row by 1-based number or by the text of its first text column (first match); null when none.
    ListItem* FindRow(const std::string& ref) const;

    std::string ValueText() const override;

    std::function<void(ListView&, ListItem*, bool selected)> OnSelectItem;
    std::function<void(ListView&, ListItem&)> OnItemChecked;
    std::function<void(ListView&)> OnClick;
    std::function<void(ListView&, ListItem*)> OnDblClick;
    std::function<void(ListView&, ListItem&, bool& allow)> OnEditing;
    std::function<void(ListView&, ListItem&, std::string& text)> OnEdited;
    std::function<void(ListView&, ListItem&)> OnCancelEdit;
    // Drawing hooks (Form::Paint): each row, then the whole list.
    std::function<void(ListView&, ListItem&)> OnDrawItem;
    std::function<void(ListView&)> OnPaint;

protected:
    void focusLost() override;
    bool editingKey(KeyCode key) override;
    void paint() override;

private:
    bool usable() const;
    std::vector<ListColumn> columns_;
    std::vector<std::unique_ptr<ListItem>> items_;
    ListItem* selected_ = nullptr;
    ListItem* editing_ = nullptr;
    std::size_t editColumn_ = 0;
    std::string editText_;
    bool checkBoxes_ = false;
    bool readOnly_ = false;
    bool rowSelect_ = false;
};

} // namespace orvex::toolkit

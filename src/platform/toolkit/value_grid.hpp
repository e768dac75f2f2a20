#pragma once
// A name/value grid: one row per name, the value editable in place unless the row is read-only. A row may
// have a pick list (the value is chosen from it, even on a read-only row) and an ellipsis button that runs
// OnEllipsis. Rows are 0-based here; people count them from 1.
#include "platform/toolkit/control.hpp"
#include "platform/toolkit/form.hpp"

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace orvex::toolkit {

struct ValueRow {
    std::string key;
    std::string value;
    std::vector<std::string> pickList;
    bool readOnly = false;
    bool ellipsis = false;
    std::any data;
};

class ValueGrid : public Control {
public:
    ValueGrid(Form& owner, std::string name, GroupBox* parent = nullptr);
    ControlKind Kind() const override { return ControlKind::ValueGrid; }

    void SetTitles(std::string keyTitle, std::string valueTitle);
    const std::string& KeyTitle() const { return keyTitle_; }
    const std::string& ValueTitle() const { return valueTitle_; }

    // Appends a row; answers its index.
    int AddRow(std::string key, std::string value, std::any data = {});
    void Clear();
    int RowCount() const { return static_cast<int>(rows_.size()); }
    ValueRow& Row(int index) { return rows_.at(static_cast<std::size_t>(index)); }
    const ValueRow& Row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    const std::vector<ValueRow>& Rows() const { return rows_; }
    const std::string& Value(int index) const { return Row(index).value; }
    // Sets a value without running handlers.
    void SetValue(int index, std::string value) { Row(index).value = std::move(value); }
    void SetPickList(int index, std::vector<std::string> items) { Row(index).pickList = std::move(items); }
    void SetRowReadOnly(int index, bool readOnly) { Row(index).readOnly = readOnly; }
    void SetEllipsis(int index, bool ellipsis) { Row(index).ellipsis = ellipsis; }
    // The first row with this key, -1 when none.
    int FindKey(const std::string& key) const;
    // A row by 1-based number or by its key (first match), -1 when none.
    int FindRow(const std::string& ref) const;

    // Whole-grid read-only: no cell can be edited.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }

    // The selected row (-1: none). SetSelectedRow runs no handler.
    int SelectedRow() const { return selected_; }
    void SetSelectedRow(int index) { selected_ = (index >= 0 && index < RowCount()) ? index : -1; }
    // A person's click on a row: selects it and runs OnSelectRow when it changed.
    bool SelectRow(int index, std::string* why = nullptr);

    // A person setting a row's value: typed into an editable row, or chosen from the row's pick list (then
    // the text must be one of its items). The row is selected first. OnValidate may change the text or refuse
    // it (false: the old value stays); an accepted value is stored and OnChange runs. Refused (false, with
    // the reason in *why) when the grid or row is read-only, the text is not in the pick list, or the grid is
    // disabled or hidden.
    bool SetCell(int index, const std::string& text, std::string* why = nullptr);
    // A person pressing the row's ellipsis button: selects the row, then OnEllipsis.
    bool PressEllipsis(int index, std::string* why = nullptr);

    std::string ValueText() const override { return selected_ >= 0 ? Value(selected_) : ""; }

    std::function<void(ValueGrid&, int row)> OnSelectRow;
    std::function<bool(ValueGrid&, int row, std::string& value)> OnValidate;
    std::function<void(ValueGrid&, int row)> OnChange;
    std::function<void(ValueGrid&, int row)> OnEllipsis;

private:
    bool usable(std::string* why) const;
    std::string keyTitle_;
    std::string valueTitle_;
    std::vector<ValueRow> rows_;
    int selected_ = -1;
    bool readOnly_ = false;
};

} // namespace orvex::toolkit

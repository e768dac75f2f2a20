/*
 * Turns a live form into plain data, and that data into text. describe walks the form's controls
 * in their stored order. describeControl fills the fields every kind shares, then the
 * kind-specific ones through a switch that casts to the concrete control class; describeTree
 * flattens tree nodes depth first. formatDescription reads only the resulting FormDescription,
 * which holds its strings by value, so the text can be produced after the form is gone.
 */
#include "platform/toolkit/describe.hpp"

#include "platform/toolkit/list_view.hpp"
#include "platform/toolkit/pickers.hpp"
#include "platform/toolkit/picture_link.hpp"
#include "platform/toolkit/std_controls.hpp"
#include "platform/toolkit/tree_view.hpp"
#include "platform/toolkit/value_grid.hpp"

#include <sstream>

namespace orvex::toolkit {

namespace {

// The caption of the label that names this control, "" when none does.
std::string labelCaptionFor(const Form& form, const Control& control) {
    // Linear scan; the first label whose LabelledControl points at this control wins, so with two
    // such labels the earlier one in tab order is used.
    for (Control* c : form.Controls())
        if (c->Kind() == ControlKind::Label && static_cast<Label*>(c)->LabelledControl() == &control)
            return c->Caption();
    return {};
}

// Appends each node, then its subtree, before the next sibling: a top node A with child B and
// sibling C gives rows A, B, C, and level carries the depth.
void describeTree(const TreeView& tree, const std::vector<TreeNode*>& nodes,
                  std::vector<RowDescription>& rows) {
    for (TreeNode* node : nodes) {
        RowDescription row;
        row.texts = {node->Text()};
        row.image = node->ImageIndex();
        row.selected = node->Selected();
        row.level = node->Level();
        if (tree.EditingNode() == node) row.editing = tree.EditText();
        rows.push_back(std::move(row));
        describeTree(tree, node->Children(), rows);
    }
}

ControlDescription describeControl(const Form& form, const Control& c) {
    ControlDescription d;
    d.name = c.Name();
    // A label with an empty caption stays empty; any other control without its own caption borrows
    // the caption of the label that names it.
    d.caption =
        c.Caption().empty() && c.Kind() != ControlKind::Label ? labelCaptionFor(form, c) : c.Caption();
    d.kind = kindName(c.Kind());
    d.value = c.ValueText();
    d.enabled = c.IsEnabledInContext();
    d.visible = c.IsShowing();
    d.focused = c.Focused();
    // Only the direct parent's caption is recorded, not the chain of enclosing groups.
    d.group = c.Parent() != nullptr ? c.Parent()->Caption() : "";
    switch (c.Kind()) {
    case ControlKind::Button: {
        const auto& b = static_cast<const Button&>(c);
        d.isDefault = b.Default();
        d.isCancel = b.Cancel();
        break;
    }
    case ControlKind::Edit:
    case ControlKind::Memo:
        // Memo controls are read through the Edit class as well.
        d.readOnly = static_cast<const Edit&>(c).ReadOnly();
        break;
    case ControlKind::CheckBox:
        d.checked = static_cast<const CheckBox&>(c).Checked();
        // A check box shows its state through checked only; its value text is dropped so the
        // printed line does not show it twice.
        d.value.clear();
        break;
    case ControlKind::ComboBox:
        for (const ComboItem& item : static_cast<const ComboBox&>(c).Items())
            d.items.push_back(item.text);
        break;
    case ControlKind::ColorBox:
        d.items = static_cast<const ColorBox&>(c).ItemNames();
        break;
    case ControlKind::LinkLabel:
        // checked also carries a link's visited state; formatDescription tells the two apart by
        // kind.
        d.checked = static_cast<const LinkLabel&>(c).Visited();
        break;
    case ControlKind::ListView: {
        const auto& list = static_cast<const ListView&>(c);
        d.readOnly = list.ReadOnly();
        std::vector<std::size_t> textColumns;
        for (std::size_t i = 0; i < list.Columns().size(); ++i) {
            d.columns.push_back(list.Columns()[i].caption);
            // Only Text columns feed row texts, so row.texts can be shorter than columns, and its
            // positions count text columns only, not column numbers.
            if (list.Columns()[i].kind == ColumnKind::Text) textColumns.push_back(i);
        }
        // A list with no columns still yields one text per item, from column 0.
        if (list.Columns().empty()) textColumns.push_back(0);
        for (ListItem* item : list.Items()) {
            RowDescription row;
            for (std::size_t column : textColumns)
                row.texts.push_back(item->ColumnText(column));
            // checked stays empty, not false, when the list has no check boxes, so no box is
            // printed for its rows.
            if (list.CheckBoxes()) row.checked = item->Checked();
            row.image = item->ImageIndex();
            row.selected = item->Selected();
            if (list.EditingItem() == item) row.editing = list.EditText();
            d.rows.push_back(std::move(row));
        }
        break;
    }
    case ControlKind::TreeView: {
        const auto& tree = static_cast<const TreeView&>(c);
        d.readOnly = tree.ReadOnly();
        describeTree(tree, tree.TopNodes(), d.rows);
        break;
    }
    case ControlKind::ValueGrid: {
        const auto& grid = static_cast<const ValueGrid&>(c);
        d.readOnly = grid.ReadOnly();
        d.columns = {grid.KeyTitle(), grid.ValueTitle()};
        for (int i = 0; i < grid.RowCount(); ++i) {
            const ValueRow& r = grid.Row(i);
            RowDescription row;
            row.texts = {r.key, r.value};
            // The grid's selection is a single index, so at most one grid row is marked selected.
            row.selected = grid.SelectedRow() == i;
            row.pickList = r.pickList;
            row.readOnly = r.readOnly;
            row.ellipsis = r.ellipsis;
            d.rows.push_back(std::move(row));
        }
        break;
    }
    default:
        break;
    }
    return d;
}

} // namespace

// Controls are described in the order Controls() returns, which is the tab order that SetTabOrder
// rearranges.
FormDescription describe(const Form& form) {
    FormDescription d;
    d.caption = form.Caption();
    d.className = form.ClassName();
    d.modal = form.IsModal();
    d.enabled = form.Enabled();
    for (Control* c : form.Controls())
        d.controls.push_back(describeControl(form, *c));
    return d;
}

std::string formatDescription(const FormDescription& description) {
    std::ostringstream out;
    out << "[" << description.caption << "] " << description.className
        << (description.enabled ? "" : " (disabled)") << "\n";
    for (const ControlDescription& c : description.controls) {
        // Hidden controls are left out of the text entirely, though describe still records them.
        if (!c.visible) continue;
        out << "  " << c.kind;
        if (!c.name.empty()) out << " " << c.name;
        if (!c.caption.empty()) out << " \"" << c.caption << "\"";
        // A visited link prints "(visited)" and an unvisited one prints nothing, while a check box
        // prints [x] or [ ].
        if (c.checked && c.kind == kindName(ControlKind::LinkLabel))
            out << (*c.checked ? " (visited)" : "");
        else if (c.checked)
            out << (*c.checked ? " [x]" : " [ ]");
        if (!c.value.empty()) out << " = \"" << c.value << "\"";
        if (!c.enabled) out << " (disabled)";
        if (c.readOnly) out << " (read-only)";
        if (c.isDefault) out << " (default)";
        if (c.isCancel) out << " (cancel)";
        if (c.focused) out << " (focus)";
        if (!c.items.empty()) {
            out << " items:";
            for (std::size_t i = 0; i < c.items.size(); ++i)
                out << (i == 0 ? " " : " | ") << c.items[i];
        }
        out << "\n";
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            const RowDescription& row = c.rows[r];
            // A selected row at level 1 that is third in the list prints as four spaces, ">", two
            // spaces, then "3." and its texts; check boxes come before the number.
            out << "    " << (row.selected ? ">" : " ")
                << std::string(static_cast<std::size_t>(row.level) * 2, ' ');
            if (row.checked) out << (*row.checked ? "[x] " : "[ ] ");
            out << r + 1 << ".";
            for (std::size_t t = 0; t < row.texts.size(); ++t)
                out << (t == 0 ? " " : " | ") << row.texts[t];
            if (row.ellipsis) out << " [...]";
            // A grid row whose pick list holds a and b prints " {a, b}" after its texts.
            if (!row.pickList.empty()) {
                out << " {";
                for (std::size_t p = 0; p < row.pickList.size(); ++p)
                    out << (p == 0 ? "" : ", ") << row.pickList[p];
                out << "}";
            }
            out << "\n";
        }
    }
    return out.str();
}

} // namespace orvex::toolkit

#pragma once
// What a form shows, as data: every control with its name, caption, kind, value, state, items and rows. Used
// by `show dialog` and by terminal renderers.
#include "platform/toolkit/form.hpp"

#include <optional>
#include <string>
#include <vector>

namespace orvex::toolkit {

struct RowDescription {
    // The texts of the row's text columns, in column order (a grid row: name, value; a tree node: its text).
    std::vector<std::string> texts;
    std::optional<bool> checked; // lists with check boxes
    int image = -1;
    bool selected = false;
    int level = 0;                     // tree nodes: depth from the top level
    std::vector<std::string> pickList; // grid rows
    bool readOnly = false;             // grid rows
    bool ellipsis = false;             // grid rows
    // The text typed so far when the row (a list row, a tree node) is being edited in place.
    std::optional<std::string> editing;
};

struct ControlDescription {
    std::string name;
    // The control's own caption; for a control without one, the caption of the label that names it.
    std::string caption;
    std::string kind; // kindName()
    std::string value;
    bool enabled = true; // enabled, and so are its groups
    bool visible = true; // visible, and so are its groups
    bool focused = false;
    bool readOnly = false;
    std::optional<bool> checked;      // check boxes
    bool isDefault = false;           // buttons
    bool isCancel = false;            // buttons
    std::string group;                // caption of the group it sits in ("" at the top)
    std::vector<std::string> columns; // list column captions; a grid's two titles
    std::vector<std::string> items;   // drop-down items, colour names
    std::vector<RowDescription> rows; // list rows, tree nodes (depth first), grid rows
};

struct FormDescription {
    std::string caption;
    std::string className;
    bool modal = false;
    bool enabled = true;
    std::vector<ControlDescription> controls;
};

FormDescription describe(const Form& form);

// A plain-text rendering, one control per line (rows indented below it), for terminals and test messages.
std::string formatDescription(const FormDescription& description);

} // namespace orvex::toolkit

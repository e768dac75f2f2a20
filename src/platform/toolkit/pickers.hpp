#pragma once
// Date picker, colour box and file chooser.
#include "platform/toolkit/control.hpp"
#include "platform/toolkit/date.hpp"
#include "platform/toolkit/driver.hpp"
#include "platform/toolkit/form.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvex::toolkit {

// A calendar on a form: a person picks a day.
class DatePicker : public Control {
public:
    DatePicker(Form& owner, std::string name, GroupBox* parent = nullptr);
    ControlKind Kind() const override { return ControlKind::DatePicker; }

    const std::optional<Date>& GetDate() const { return date_; }
    // Sets the date without running OnChange.
    void SetDate(std::optional<Date> date) { date_ = date; }
    // A person picking a day: runs OnChange. Refused (false) for an impossible date or a disabled picker.
    bool Pick(const Date& date);

    std::string ValueText() const override { return date_ ? isoDate(*date_) : ""; }

    std::function<void(DatePicker&)> OnChange;

private:
    std::optional<Date> date_;
};

// Host colour values: blue * 65536 + green * 256 + red. The "Default" entry stands for the host's default
// colour, -1.
constexpr int kDefaultColor = -1;

struct NamedColor {
    const char* name;
    int value;
};
// "Default" then the sixteen standard colours, in the order the colour box lists them.
const std::vector<NamedColor>& standardColors();
// The name of a colour value ("Red", "Default"), or "#DECIMAL" for any other value.
std::string colorName(int value);
// A colour by name (exact) or "#DECIMAL"; nothing otherwise.
std::optional<int> parseColor(const std::string& text);

class ColorBox : public Control {
public:
    ColorBox(Form& owner, std::string name, GroupBox* parent = nullptr);
    ControlKind Kind() const override { return ControlKind::ColorBox; }

    // The entries as shown: "Default", the standard colours, and "#DECIMAL" when a custom colour is selected.
    std::vector<std::string> ItemNames() const;
    int Selected() const { return selected_; }
    // Selects a colour without running OnChange; a colour that is not standard gets its own "#DECIMAL" entry.
    void SetSelected(int color) { selected_ = color; }
    // A person's choice by name or "#DECIMAL": runs OnChange. Refused (false) for an unknown name or a
    // disabled box.
    bool Choose(const std::string& nameOrValue);

    std::string ValueText() const override { return colorName(selected_); }

    std::function<void(ColorBox&)> OnChange;

private:
    int selected_ = kDefaultColor;
};

// An open-file dialog: Execute asks the driver; on a pick, FileName holds the full path.
class FileChooser {
public:
    std::string Title;
    std::string InitialDir; // the process's current directory when empty
    std::string Filter;
    std::string FileName;
    bool Execute();
};

// Asks the driver for a date outside any form.
std::optional<Date> PickDate(const std::optional<Date>& initial,
                             const std::string& title = "Seleccionar Fecha");

} // namespace orvex::toolkit

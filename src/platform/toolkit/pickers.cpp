/*
 * Implements the day picker, the colour box with its named colours, and two driver-backed dialogs.
 * Pick and Choose turn a person's gesture into a new value plus OnChange, refusing it unless the
 * value parses and the control is showing, IsEnabledInContext holds and the form is enabled.
 * colorName and parseColor convert between colour values and the texts the box lists;
 * FileChooser::Execute and PickDate pass a request to activeDriver() and use its answer.
 */
#include "platform/toolkit/pickers.hpp"

#include "platform/toolkit/lookup.hpp"

#include <filesystem>
#include <system_error>

namespace orvex::toolkit {

DatePicker::DatePicker(Form& owner, std::string name, GroupBox* parent)
    : Control(owner, std::move(name), {}, parent) {}

bool DatePicker::Pick(const Date& date) {
    if (!isValidDate(date) || !IsShowing() || !IsEnabledInContext() || !Owner().Enabled()) return false;
    // The scope stays open until Pick returns, covering both the new date and OnChange.
    Form::InputScope scope(Owner());
    date_ = date;
    if (OnChange) {
        // The handler runs from a copy, so it may replace OnChange while it runs.
        auto handler = OnChange;
        handler(*this);
    }
    return true;
}

const std::vector<NamedColor>& standardColors() {
    static const std::vector<NamedColor> colors = {
        {"Default", kDefaultColor}, {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000},
        {"Olive", 0x008080},        {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},
        {"Gray", 0x808080},         {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},
        {"Yellow", 0x00FFFF},       {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},
        {"White", 0xFFFFFF}};
    return colors;
}

std::string colorName(int value) {
    for (const NamedColor& c : standardColors())
        if (c.value == value) return c.name;
    return "#" + std::to_string(value);
}

std::optional<int> parseColor(const std::string& text) {
    for (const NamedColor& c : standardColors())
        if (text == c.name) return c.value;
    if (text.size() >= 2 && text[0] == '#') {
        const std::string digits = text.substr(1);
        // parseItemNumber refuses zero, so "#0" is accepted here; "#16777216" and larger are
        // refused below.
        if (digits == "0") return 0;
        const int n = parseItemNumber(digits);
        if (n >= 0 && n <= 0xFFFFFF) return n;
    }
    return std::nullopt;
}

ColorBox::ColorBox(Form& owner, std::string name, GroupBox* parent)
    : Control(owner, std::move(name), {}, parent) {}

std::vector<std::string> ColorBox::ItemNames() const {
    std::vector<std::string> names;
    bool standard = false;
    for (const NamedColor& c : standardColors()) {
        names.emplace_back(c.name);
        standard = standard || c.value == selected_;
    }
    // A custom value such as 5 gets "#5" appended as the last entry.
    if (!standard) names.push_back(colorName(selected_));
    return names;
}

bool ColorBox::Choose(const std::string& nameOrValue) {
    std::optional<int> color = parseColor(nameOrValue);
    if (!color || !IsShowing() || !IsEnabledInContext() || !Owner().Enabled()) return false;
    Form::InputScope scope(Owner());
    selected_ = *color;
    if (OnChange) {
        auto handler = OnChange;
        handler(*this);
    }
    return true;
}

bool FileChooser::Execute() {
    FilePickRequest request;
    request.title = Title.empty() ? "Abrir" : Title;
    request.initialDir = InitialDir;
    if (request.initialDir.empty()) {
        std::error_code ec;
        // With the error_code overload a failing current_path returns an empty path instead of
        // throwing, leaving the initial directory empty.
        request.initialDir = std::filesystem::current_path(ec).string();
    }
    request.filter = Filter;
    request.fileName = FileName;
    std::optional<std::string> picked = activeDriver().pickFile(request);
    // A dismissed dialog leaves FileName as it was.
    if (!picked) return false;
    std::filesystem::path path(*picked);
    // A relative answer is joined to the initial directory, then normalised textually: "/data" and
    // "sub/../a.txt" give "/data/a.txt".
    if (path.is_relative()) path = std::filesystem::path(request.initialDir) / path;
    FileName = path.lexically_normal().string();
    return true;
}

std::optional<Date> PickDate(const std::optional<Date>& initial, const std::string& title) {
    DatePickRequest request;
    request.title = title;
    request.initial = initial;
    return activeDriver().pickDate(request);
}

} // namespace orvex::toolkit

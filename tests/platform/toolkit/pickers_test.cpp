/*
 * Checks pickers driven by a ScriptedDriver, installed through ScopedDriver for the test's scope,
 * whose queued answers (pickDate, pickFile, cancelPick) are used one per request in the order
 * given: by a picker form shown modally, by PickDate, or by FileChooser::Execute. It also checks a
 * ColorBox, whose items are Default and sixteen standard colours, chosen by name or by "#" and a
 * decimal host value.
 */
#include "platform/toolkit/gestures.hpp"
#include "platform/toolkit/pickers.hpp"
#include "platform/toolkit/scripted_driver.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <gtest/gtest.h>

namespace orvex::toolkit {
namespace {

// Like the small calendar form: picking a day closes it with OK; closing its window cancels.
struct CalendarLike : Form {
    // OnChange sets the Ok result, so a picked day ends ShowModal with Ok, while a cancel closes
    // the window and yields Cancel.
    CalendarLike() : Form("Seleccionar Fecha", "TTomadorCalendario") {
        picker = &Add<DatePicker>("Calendario");
        picker->OnChange = [this](DatePicker&) { SetModalResult(ModalResult::Ok); };
    }
    DatePicker* picker;
};

TEST(DatePickers, APickDateStepAnswersAPickerFormAndCancelPickClosesIt) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    // The first form takes the date and the second takes the cancel.
    driver.pickDate({2024, 3, 15}).cancelPick();
    CalendarLike first;
    EXPECT_EQ(first.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(first.picker->GetDate(), (Date{2024, 3, 15}));
    EXPECT_EQ(first.picker->ValueText(), "2024-03-15");
    CalendarLike second;
    EXPECT_EQ(second.ShowModal(), ModalResult::Cancel);
    EXPECT_EQ(second.picker->GetDate(), std::nullopt);
    // 2023 is not a leap year, so Pick refuses 29 February and returns false.
    EXPECT_FALSE(first.picker->Pick({2023, 2, 29})); // no such day
}

TEST(DatePickers, PickDateOutsideAFormAsksTheDriverAndALeftOpenPickerIsAnError) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    driver.pickDate({2020, 1, 2});
    EXPECT_EQ(PickDate(std::nullopt), (Date{2020, 1, 2}));
    // The only queued answer was used, so a second picker meets an empty script and throws
    // DialogLeftOpen.
    EXPECT_THROW(PickDate(std::nullopt), DialogLeftOpen);
}

TEST(FileChoosers, ExecuteTakesThePickedPathAndCancelLeavesTheNameAlone) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    // A picked relative path is joined to InitialDir: /home/u and datos/a.txt give
    // /home/u/datos/a.txt; a cancel returns false and keeps FileName.
    driver.pickFile("datos/a.txt").cancelPick();
    FileChooser chooser;
    chooser.InitialDir = "/home/u";
    ASSERT_TRUE(chooser.Execute());
    EXPECT_EQ(chooser.FileName, "/home/u/datos/a.txt");
    EXPECT_FALSE(chooser.Execute());
    EXPECT_EQ(chooser.FileName, "/home/u/datos/a.txt");
}

TEST(ColorBoxes, DefaultAndTheSixteenStandardColoursByNameOrHostValue) {
    Form form("Opciones Ejecución", "TopcionesEjecucion");
    form.Add<Label>("Color de Borde y Enlaces:");
    ColorBox& box = form.Add<ColorBox>("ColorBox1");
    int changes = 0;
    box.OnChange = [&](ColorBox&) { ++changes; };
    EXPECT_EQ(box.ItemNames(),
              (std::vector<std::string>{"Default", "Black", "Maroon", "Green", "Olive", "Navy", "Purple",
                                        "Teal", "Gray", "Silver", "Red", "Lime", "Yellow", "Blue", "Fuchsia",
                                        "Aqua", "White"}));
    struct Case {
        std::string choice;
        int value;
        std::string shown;
    };
    // A "#" choice is a decimal host value with red in the low byte: 65280 is 0x00FF00, a standard
    // colour, so it shows as Lime; 1193046 is 0x123456, which matches none, so it shows as its
    // number.
    const Case cases[] = {
        {"Red", 255, "Red"},
        {"Navy", 0x800000, "Navy"},
        {"#65280", 0x00FF00, "Lime"},
        {"Black", 0, "Black"},
        {"Default", kDefaultColor, "Default"},
        {"#1193046", 0x123456, "#1193046"},
    };
    form.Show();
    for (const Case& c : cases) {
        chooseItem(form, "Color de Borde y Enlaces:", c.choice);
        EXPECT_EQ(box.Selected(), c.value) << c.choice;
        EXPECT_EQ(box.ValueText(), c.shown) << c.choice;
    }
    EXPECT_EQ(box.ItemNames().back(), "#1193046"); // a custom colour gets its own entry
    EXPECT_EQ(changes, 6);
    EXPECT_THROW(chooseItem(form, "ColorBox1", "Rojo"), GestureRefused);
    EXPECT_THROW(chooseItem(form, "ColorBox1", "#99999999"), GestureRefused);
    // SetSelected maps 0x808080 to Gray without calling OnChange, so the count stays at six.
    box.SetSelected(0x808080);
    EXPECT_EQ(box.ValueText(), "Gray");
    EXPECT_EQ(changes, 6);
    form.Close();
}

} // namespace
} // namespace orvex::toolkit

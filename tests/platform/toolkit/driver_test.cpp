/*
 * Checks the scripted driver that plays the user's part in these tests: queued answers for message
 * boxes, clicks delivered while a handler calls ProcessMessages, popup menu choices, and file and
 * date pickers. It also checks the helper rules for default and cancel buttons and for ISO date
 * text. Most tests build a ScriptedDriver and install it for their scope with ScopedDriver. They
 * then queue steps in the order they should be used and run the code under test, which pulls those
 * steps as it opens boxes, menus or pickers. Results are read back from the driver's records
 * (messageBoxes, popups, keys, refusals) and from observers attached with ScopedObserver.
 */
#include "platform/toolkit/driver.hpp"
#include "platform/toolkit/gestures.hpp"
#include "platform/toolkit/popup_menu.hpp"
#include "platform/toolkit/scripted_driver.hpp"
#include "sample_forms.hpp"

#include <gtest/gtest.h>

namespace orvex::toolkit {
namespace {

using testforms::CompileLike;

TEST(MessageBoxes, AnsweredByCaptionOrByTheDefaultButton) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    const std::vector<MsgDlgBtn> yesNo{MsgDlgBtn::Yes, MsgDlgBtn::No};
    const std::vector<MsgDlgBtn> yesNoCancel{MsgDlgBtn::Yes, MsgDlgBtn::No, MsgDlgBtn::Cancel};
    // Three answers are queued and used one per box, in order. The fourth box finds the queue
    // empty and gets its default button, Yes. ShowMessage likewise falls back to Ok, recorded with
    // the caption Aceptar.
    driver.answer("No").answer("Cancelar").answer("cancel");
    EXPECT_EQ(MessageDlg("¿Detener?", MsgDlgType::Confirmation, yesNo), ModalResult::No);
    // Cancelar matches the Cancel button by its Spanish caption.
    EXPECT_EQ(MessageDlg("¿Guardar?", MsgDlgType::Confirmation, yesNoCancel), ModalResult::Cancel);
    EXPECT_EQ(MessageDlg("¿Otra?", MsgDlgType::Confirmation, yesNoCancel),
              ModalResult::Cancel); // English, any case
    EXPECT_EQ(MessageDlg("¿Sin respuesta?", MsgDlgType::Confirmation, yesNo), ModalResult::Yes);
    ShowMessage("Validación Terminada con Exito");
    // Every box is recorded whether or not a step answered it, so four dialogs plus ShowMessage
    // make five records.
    ASSERT_EQ(driver.messageBoxes().size(), 5u);
    const MessageBoxRecord& first = driver.messageBoxes()[0];
    EXPECT_EQ(first.text, "¿Detener?");
    // Confirmation boxes get the title Confirmar although the caller passes none.
    EXPECT_EQ(first.title, "Confirmar");
    EXPECT_EQ(first.answer, "No");
    EXPECT_EQ(driver.messageBoxes()[3].answer, "Sí");
    EXPECT_EQ(driver.messageBoxes()[4].answer, "Aceptar");
    EXPECT_EQ(driver.messageBoxes()[4].result, ModalResult::Ok);
    EXPECT_TRUE(driver.refusals().empty());
}

TEST(MessageBoxes, AnAnswerNotOfferedIsRefusedAndTheDefaultIsPressed) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    // Reintentar names a button this box lacks, since only Ok is offered.
    driver.answer("Reintentar");
    // The unmatched answer becomes a refusal instead of failing the call, and the box returns its
    // default button.
    EXPECT_EQ(MessageDlg("Error al trabajar con Paquetes dentro de EA", MsgDlgType::Error, {MsgDlgBtn::Ok}),
              ModalResult::Ok);
    EXPECT_EQ(
        driver.refusals(),
        (std::vector<std::string>{
            "the message box \"Error al trabajar con Paquetes dentro de EA\" has no button \"Reintentar\""}));
}

TEST(MessageBoxes, AnAnswerGivenBeforeTheClickThatOpensTheBoxIsUsedThenAndObserversHearIt) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    // Observer hooks have default bodies, so a test overrides only the events it listens for.
    struct Heard : Observer {
        std::vector<std::string> boxes;
        void messageBoxShown(const MessageBoxRecord& b) override {
            boxes.push_back(b.text + " -> " + b.answer);
        }
    } heard;
    ScopedObserver observing(heard);
    CompileLike form;
    ModalResult asked = ModalResult::None;
    // The box is opened from inside a click handler, so it runs while the form's modal loop is
    // active.
    form.help->OnClick = [&](Button&) {
        asked = MessageDlg("¿Seguro?", MsgDlgType::Confirmation, {MsgDlgBtn::Yes, MsgDlgBtn::No});
    };
    // The answer is queued ahead of the click that opens the box, and the box still takes it. The
    // remaining Cancelar click then closes the form.
    driver.answer("No").click("Ayuda").click("Cancelar");
    form.ShowModal();
    EXPECT_EQ(asked, ModalResult::No);
    EXPECT_EQ(heard.boxes, (std::vector<std::string>{"¿Seguro? -> No"}));
}

TEST(MessageBoxes, DefaultAndCancelButtonsFollowTheUsualOrder) {
    using B = MsgDlgBtn;
    EXPECT_EQ(defaultButton({B::Yes, B::No}), B::Yes);
    // The default is chosen by a fixed priority, not by list position: Ok wins over an earlier
    // Cancel, and Retry wins over an earlier Abort.
    EXPECT_EQ(defaultButton({B::Cancel, B::Ok}), B::Ok);
    EXPECT_EQ(defaultButton({B::Abort, B::Retry, B::Ignore}), B::Retry);
    EXPECT_EQ(defaultButton({B::Help, B::Ignore}), B::Ignore);
    // Without Cancel, cancelButton falls back to No, and it yields nothing when neither button is
    // offered.
    EXPECT_EQ(cancelButton({B::Yes, B::No}), B::No);
    EXPECT_EQ(cancelButton({B::Yes, B::No, B::Cancel}), B::Cancel);
    EXPECT_EQ(cancelButton({B::Abort, B::Retry}), std::nullopt);
    // Captions match ignoring the & marker and letter case, including the accented capital in SÍ.
    // A caption outside the known set, such as Vale, matches nothing.
    EXPECT_EQ(buttonFromCaption("&Sí"), B::Yes);
    EXPECT_EQ(buttonFromCaption("SÍ"), B::Yes);
    EXPECT_EQ(buttonFromCaption("OK"), B::Ok);
    EXPECT_EQ(buttonFromCaption("Vale"), std::nullopt);
}

// A long job inside a click handler lets the toolkit process input; the pending press of "Cancelar" arrives
// then and the dialog closes once the job's click has been handled.
TEST(ProcessMessagesDelivery, APendingPressArrivesDuringALongJob) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    CompileLike form;
    bool abort = false;
    int stepsDone = 0;
    form.cancel->OnClick = [&](Button&) {
        abort = true;
        form.log.push_back("cancelar");
        form.Hide();
        form.Close();
    };
    form.compile->OnClick = [&](Button&) {
        for (int i = 0; i < 100 && !abort; ++i) {
            ProcessMessages();
            if (abort) break;
            ++stepsDone;
            EXPECT_TRUE(form.IsOpen()); // the press is handled, but the form closes after this click
        }
        form.log.push_back("compile ended");
    };
    // The typed name enables Compilar, and the click starts the long job.
    driver.type("nombreModelo", "M").click("Compilar");
    // Traced: ProcessMessages calls 1 and 2 deliver nothing and each counts a step. Call 3 presses
    // Cancelar, which sets abort, so the loop breaks with stepsDone at 2 and three calls counted.
    // The argument 2 is therefore the number of calls let through before the delivery.
    driver.duringProcessMessages([](Form& top) { clickControl(top, "Cancelar"); }, 2);
    // Cancelar's Close during the job does not end the loop at once. The job writes its log line
    // first, and only then does ShowModal return Cancel.
    EXPECT_EQ(form.ShowModal(), ModalResult::Cancel);
    EXPECT_EQ(stepsDone, 2);
    EXPECT_EQ(form.log, (std::vector<std::string>{"cancelar", "compile ended"}));
    EXPECT_EQ(driver.processMessagesCalls(), 3);
    // Nothing stays armed once the press has been delivered.
    EXPECT_EQ(driver.pendingDeliveries(), 0u);
}

TEST(Popups, TheDriverChoosesAnItemAndItsHandlerRunsAfterTheObserversHeard) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    std::vector<std::string> order;
    struct Heard : Observer {
        std::vector<std::string>* order;
        void popupShown(const PopupRecord& p) override {
            // Records how many items the observer sees and the chosen caption, or - when nothing
            // was chosen.
            order->push_back("popup " + std::to_string(p.items.size()) + " " + p.chosen.value_or("-"));
        }
    } heard;
    heard.order = &order;
    ScopedObserver observing(heard);

    PopupMenu menu;
    MenuItem& recompile = menu.AddItem("MenuRecompilar", "Recompilar");
    recompile.SetDefault(true);
    MenuItem& stop = menu.AddItem("MenuDetener", "&Detener");
    stop.SetEnabled(false);
    MenuItem& props = menu.AddItem("MenuPropiedades", "Propiedades");
    // A hidden item is left out of what the popup shows, so the records count three items, not
    // four.
    menu.AddItem("oculto", "Oculto").SetVisible(false);
    recompile.OnClick = [&](MenuItem&) { order.push_back("recompilar"); };
    stop.OnClick = [&](MenuItem&) { order.push_back("detener"); };
    props.OnClick = [&](MenuItem&) { order.push_back("propiedades"); };

    // One popup step is taken per Popup call: a choice, a choice of a disabled item, an explicit
    // dismissal, and another choice. The fifth call finds no popup step and is dismissed.
    driver.popup("Recompilar").popup("Detener").popupNone().popup("Propiedades");
    menu.Popup(10, 20);
    menu.Popup(10, 20); // disabled item: refused, nothing runs
    menu.Popup(10, 20); // dismissed
    menu.Popup(10, 20);
    menu.Popup(10, 20); // no popup step left: dismissed
    // Observers hear each popup before the chosen item's handler runs. A refused or dismissed
    // popup still notifies them, with no choice.
    EXPECT_EQ(order, (std::vector<std::string>{"popup 3 Recompilar", "recompilar", "popup 3 -", "popup 3 -",
                                               "popup 3 Propiedades", "propiedades", "popup 3 -"}));
    EXPECT_EQ(driver.refusals(), (std::vector<std::string>{"the popup item \"Detener\" is disabled"}));
    ASSERT_EQ(driver.popups().size(), 5u);
    const PopupRecord& first = driver.popups()[0];
    EXPECT_EQ(first.x, 10);
    EXPECT_EQ(first.y, 20);
    ASSERT_EQ(first.items.size(), 3u);
    EXPECT_EQ(first.items[0].caption, "Recompilar");
    EXPECT_TRUE(first.items[0].isDefault);
    // Captions are recorded raw, with the & marker, while the step Detener matched &Detener with
    // the marker stripped.
    EXPECT_EQ(first.items[1].caption, "&Detener");
    EXPECT_FALSE(first.items[1].enabled);
}

TEST(Popups, AHandlerMayReplaceItsOwnMenu) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    auto menu = std::make_unique<PopupMenu>();
    int ran = 0;
    menu->AddItem("a", "Uno").OnClick = [&](MenuItem&) {
        menu = std::make_unique<PopupMenu>(); // the old menu goes while its handler runs
        ++ran;
    };
    driver.popup("Uno");
    PopupMenu* first = menu.get();
    // Popup is called through a saved raw pointer because the handler frees the menu. Popup must
    // not touch the menu after the handler returns.
    first->Popup(0, 0);
    EXPECT_EQ(ran, 1);
    EXPECT_NE(menu.get(), nullptr);
}

TEST(Pickers, FileAndDateAnswersComeFromTheStepRightAfter) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    // Queued picker steps are used in order: a path, a cancel, then a date. A cancelled pick
    // returns nullopt, and a fourth request with no step left throws DialogLeftOpen.
    driver.pickFile("/tmp/a.txt").cancelPick().pickDate({2024, 2, 29});
    EXPECT_EQ(driver.pickFile(FilePickRequest{}), std::optional<std::string>("/tmp/a.txt"));
    EXPECT_EQ(driver.pickFile(FilePickRequest{}), std::nullopt);
    EXPECT_EQ(driver.pickDate(DatePickRequest{}), (Date{2024, 2, 29}));
    EXPECT_THROW(driver.pickFile(FilePickRequest{}), DialogLeftOpen);
}

TEST(Dates, IsoTextRoundTripsAndImpossibleDatesAreRejected) {
    // Only the four-two-two digit layout holding a real calendar day is accepted. A leap day
    // passes in a leap year but not in other years; month 13, day 31 of a 30-day month, a
    // one-digit month, missing separators and letters are all rejected. isoDate pads month and day
    // to two digits.
    EXPECT_EQ(parseIsoDate("2024-02-29"), (Date{2024, 2, 29}));
    EXPECT_EQ(isoDate({2024, 2, 9}), "2024-02-09");
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-2-01", "20240201", "2024-04-31", "abcd-01-01"})
        EXPECT_EQ(parseIsoDate(bad), std::nullopt) << bad;
}

} // namespace
} // namespace orvex::toolkit

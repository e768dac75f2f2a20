// Dialogs of one side played by a host on the other, the two sides connected only through late-bound
// objects: the forwarding driver (the add-in's side) and the session's driver object with its remote dialogs.
#include "platform/toolkit/application.hpp"
#include "platform/toolkit/pickers.hpp"
#include "platform/toolkit/popup_menu.hpp"
#include "platform/toolkit/std_controls.hpp"
#include "platform/toolkit_relay/forwarding.hpp"
#include "platform/toolkit_relay/session_driver.hpp"
#include "platform/toolkit_relay/wire.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace orvex::toolkit_relay {
namespace {

using toolkit::ModalResult;
using toolkit::MsgDlgBtn;

// A host that plays each modal dialog with the function given, answers the rest as set, and writes down what
// it hears.
struct RecordingHost : DialogHost {
    // Runs inside runModal while the form waits, so a test can drive the dialog, close it or throw
    // through it; when it is unset the call only records.
    std::function<void(Dialog&)> play;
    MsgDlgBtn button = MsgDlgBtn::Ok;
    // Index into the items passed to showPopup, hidden ones included; nullopt means nothing was
    // chosen.
    std::optional<std::size_t> popupChoice;
    std::vector<toolkit::PopupItemInfo> popupItemsSeen;
    std::optional<toolkit::Date> date;
    std::optional<std::string> file;
    std::vector<std::string> heard;

    void runModal(Dialog& dialog) override {
        heard.push_back("run " + dialog.caption() + " (" + dialog.className() + ")");
        if (play) play(dialog);
    }
    MsgDlgBtn messageBox(const toolkit::MessageBoxRequest& r) override {
        // The record ends with the button count in brackets, so a confirmation with Yes and No
        // reads [2].
        heard.push_back("box " + r.title + ": " + r.text + " [" + std::to_string(r.buttons.size()) + "]");
        return button;
    }
    std::optional<std::size_t> showPopup(const std::vector<toolkit::PopupItemInfo>& items, int x,
                                         int y) override {
        heard.push_back("popup at " + std::to_string(x) + "," + std::to_string(y));
        popupItemsSeen = items;
        return popupChoice;
    }
    std::optional<toolkit::Date> pickDate(const toolkit::DatePickRequest& r) override {
        // The initial date is written in ISO form, or "-" when the request has none.
        heard.push_back("date " + r.title + " " + (r.initial ? toolkit::isoDate(*r.initial) : "-"));
        return date;
    }
    std::optional<std::string> pickFile(const toolkit::FilePickRequest& r) override {
        // fileName is the request's current file name; in the fixture's second file request it
        // carries the path the first Execute stored.
        heard.push_back("file " + r.title + " " + r.filter + " " + r.fileName);
        return file;
    }
    void formOpened(const std::string& caption, const std::string& className) override {
        heard.push_back("opened " + caption + " (" + className + ")");
    }
    void formClosed(const std::string& caption, const std::string&, ModalResult result) override {
        heard.push_back("closed " + caption + " " + toolkit::modalResultName(result));
    }
    void messageBoxShown(const toolkit::MessageBoxRecord& box) override {
        heard.push_back("shown " + box.text + " -> " + box.answer);
    }
    void popupShown(const toolkit::PopupRecord& popup) override {
        heard.push_back("popup shown -> " + popup.chosen.value_or("nothing"));
    }
    // pressed holds the caption of the control the key activated, such as Aceptar for Enter in
    // Alta.
    void keyPressed(const std::string& caption, const std::string&, toolkit::KeyCode key,
                    const std::optional<std::string>& pressed) override {
        heard.push_back("key " + std::string(toolkit::keyName(key)) + " on " + caption + " -> " +
                        pressed.value_or("nothing"));
    }
};

// Members are added through Add in declaration order after the Form base exists, so nombre is the
// first control and aceptar the second; the body then makes aceptar the default Ok button, which
// Enter presses.
struct Alta : toolkit::Form {
    Alta() : Form("Alta", "TAlta") {
        aceptar.SetModalResult(ModalResult::Ok);
        aceptar.SetDefault(true);
    }
    toolkit::Edit& nombre = Add<toolkit::Edit>("nombre");
    toolkit::Button& aceptar = Add<toolkit::Button>("aceptar", "Aceptar");
};

// Members are built in order, so the session gets the host before forwarding installs it, and they
// are destroyed in reverse, which removes forwarding first; holding it in an optional lets a test
// remove it early.
class ForwardingTest : public ::testing::Test {
protected:
    toolkit::ScopedFormRegistry registry;
    RecordingHost host;
    std::shared_ptr<SessionDriver> session = std::make_shared<SessionDriver>(host);
    // The add-in's side knows the session only as a late-bound object.
    std::optional<ScopedForwarding> forwarding{std::in_place, std::shared_ptr<com::IDispatch>(session)};
};

TEST_F(ForwardingTest, AModalFormIsDrivenGestureByGestureThroughItsHandle) {
    ASSERT_TRUE(session->attached());
    Alta form;
    std::string topCaption;
    toolkit::ExpectOutcome before, after;
    host.play = [&](Dialog& d) {
        EXPECT_TRUE(d.isModal());
        // While ShowModal runs, top() gives the forwarded dialog of this form.
        topCaption = session->top()->caption();
        // Before typing, the edit is empty, so this outcome fails with actual equal to the empty
        // string.
        before = d.expect("value", {"nombre", "Ana"});
        d.perform("type", {"nombre", "Ana"});
        after = d.expect("value", {"nombre", "Ana"});
        const auto description = d.describe();
        EXPECT_EQ(description.caption, "Alta");
        ASSERT_EQ(description.controls.size(), 2u);
        EXPECT_EQ(description.controls[0].value, "Ana");
        // Enter presses the default button, whose Ok result ends modality before play returns.
        d.perform("key", {"Enter"});
        EXPECT_FALSE(d.isModal());
    };
    EXPECT_EQ(form.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(form.nombre.Text(), "Ana");
    EXPECT_EQ(topCaption, "Alta");
    EXPECT_FALSE(before.ok);
    EXPECT_EQ(before.actual, "");
    EXPECT_TRUE(after.ok);
    // The host hears the opening, the run, the key and the closing in this order, and the key
    // record names the button it pressed.
    EXPECT_EQ(host.heard, (std::vector<std::string>{"opened Alta (TAlta)", "run Alta (TAlta)",
                                                    "key Enter on Alta -> Aceptar", "closed Alta Ok"}));
    EXPECT_EQ(session->top(), nullptr);
}

// A refusal, a dialog left open and a stopped session end on the other side as the same exception.
TEST_F(ForwardingTest, WhatEndsAGestureOrADialogIsThrownAgainAsTheSameException) {
    Alta form;
    std::string remoteRefusal, localRefusal;
    host.play = [&](Dialog& d) {
        try {
            // The same bad click is made through the remote dialog and through the local one, and
            // the two messages must match, so a refusal crosses the boundary with its text
            // unchanged.
            d.perform("click", {"Nadie"});
        } catch (const toolkit::GestureRefused& e) {
            remoteRefusal = e.what();
        }
        try {
            localDialog(form)->perform("click", {"Nadie"});
        } catch (const toolkit::GestureRefused& e) {
            localRefusal = e.what();
        }
        // Throwing from play ends the remote run, and ShowModal must rethrow DialogLeftOpen with
        // the dialog's caption and class.
        throw toolkit::DialogLeftOpen(d.caption(), d.className());
    };
    try {
        form.ShowModal();
        ADD_FAILURE() << "the dialog was not left open";
    } catch (const toolkit::DialogLeftOpen& e) {
        EXPECT_EQ(e.caption(), "Alta");
        EXPECT_EQ(e.className(), "TAlta");
    }
    EXPECT_FALSE(remoteRefusal.empty());
    EXPECT_EQ(remoteRefusal, localRefusal);

    host.play = [](Dialog&) { throw SessionStopped(); };
    Alta again;
    EXPECT_THROW(again.ShowModal(), SessionStopped);
    // std::out_of_range is not a std::runtime_error, so the catch below passes only if an
    // exception of another kind arrives as a runtime_error that keeps its message.
    host.play = [](Dialog&) { throw std::out_of_range("no such row"); };
    Alta third;
    try {
        third.ShowModal();
        ADD_FAILURE() << "nothing was thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no such row");
    }
}

TEST_F(ForwardingTest, MessageBoxesPopupsAndPickersAreAnsweredByTheHost) {
    host.button = MsgDlgBtn::No;
    // The host answers No for a Confirmation box, and its record shows the title Confirmar and the
    // two buttons.
    EXPECT_EQ(
        toolkit::MessageDlg("¿Seguro?", toolkit::MsgDlgType::Confirmation, {MsgDlgBtn::Yes, MsgDlgBtn::No}),
        ModalResult::No);

    toolkit::PopupMenu menu;
    menu.AddItem("oculto", "Oculto").SetVisible(false);
    std::string clicked;
    menu.AddItem("borrar", "&Borrar").OnClick = [&](toolkit::MenuItem& item) { clicked = item.Name(); };
    // Index 1 skips the hidden item at index 0, so the choice is borrar and its OnClick runs.
    host.popupChoice = 1;
    menu.Popup(10, 20);
    EXPECT_EQ(clicked, "borrar");
    ASSERT_EQ(host.popupItemsSeen.size(), 2u);
    EXPECT_FALSE(host.popupItemsSeen[0].visible);
    // Captions reach the host with the & marker intact.
    EXPECT_EQ(host.popupItemsSeen[1].caption, "&Borrar");

    host.date = toolkit::Date{2024, 2, 29};
    toolkit::DatePickRequest dateRequest{"Fecha", toolkit::Date{2023, 1, 31}};
    // activeDriver is the forwarding driver, so the host's date comes back unchanged; with no date
    // set, the answer is nullopt.
    EXPECT_EQ(toolkit::activeDriver().pickDate(dateRequest), host.date);
    host.date.reset();
    EXPECT_EQ(toolkit::activeDriver().pickDate({"Fecha", std::nullopt}), std::nullopt);

    toolkit::FileChooser chooser;
    chooser.Title = "Imagen";
    chooser.InitialDir = "/datos";
    chooser.Filter = "Imágenes|*.png";
    host.file = "fotos/libro.png";
    ASSERT_TRUE(chooser.Execute());
    // The host's relative path is joined to InitialDir.
    EXPECT_EQ(chooser.FileName, "/datos/fotos/libro.png");
    host.file.reset();
    EXPECT_FALSE(chooser.Execute());

    // The second file record ends with the path the first Execute stored, while the first ends
    // with an empty name.
    EXPECT_EQ(host.heard,
              (std::vector<std::string>{"box Confirmar: ¿Seguro? [2]", "shown ¿Seguro? -> No",
                                        "popup at 10,20", "popup shown -> &Borrar", "date Fecha 2023-01-31",
                                        "date Fecha -", "file Imagen Imágenes|*.png ",
                                        "file Imagen Imágenes|*.png /datos/fotos/libro.png"}));
}

TEST_F(ForwardingTest, RemovingTheForwardingDetachesTheFormsFromTheSession) {
    // Only the forwarding is dropped; the session object stays alive through the fixture's
    // shared_ptr, so attached() can still be asked.
    forwarding.reset();
    EXPECT_FALSE(session->attached());
    EXPECT_EQ(session->top(), nullptr);
}

TEST(ForwardedValues, ADescriptionTravelsWholeAndATruncatedOneIsRefused) {
    // Fields are set away from their defaults, and optional ones to empty or false rather than
    // left unset, so the round trip must tell a set empty value from an absent one.
    toolkit::FormDescription d;
    d.caption = "Datos";
    d.className = "TDatos";
    d.modal = true;
    d.enabled = false;
    toolkit::ControlDescription grid;
    grid.name = "Propiedades";
    grid.caption = "Propiedades:";
    grid.kind = "grid";
    grid.value = "";
    grid.focused = true;
    grid.readOnly = true;
    grid.checked = false;
    grid.isCancel = true;
    grid.group = "Grupo";
    grid.columns = {"Nombre", "Valor"};
    grid.items = {"a", ""};
    toolkit::RowDescription row;
    row.texts = {"fecha (date )", "2024-02-29"};
    row.checked = true;
    row.image = 3;
    row.selected = true;
    row.level = 2;
    row.pickList = {"True", "False"};
    row.readOnly = true;
    row.ellipsis = true;
    row.editing = "";
    grid.rows = {row, toolkit::RowDescription{}};
    toolkit::ControlDescription button;
    button.name = "ok";
    button.kind = "button";
    button.isDefault = true;
    button.visible = false;
    d.controls = {grid, button};

    const auto words = encodeDescription(d);
    const auto back = decodeDescription(words);
    // Re-encoding the decoded value must give the same words, and its formatted text must match
    // the original's.
    EXPECT_EQ(encodeDescription(back), words);
    EXPECT_EQ(toolkit::formatDescription(back), toolkit::formatDescription(d));
    ASSERT_EQ(back.controls.size(), 2u);
    const auto& r = back.controls[0].rows.at(0);
    // editing set to "" survives as "" while the unset second row stays nullopt, and checked
    // behaves the same way for false and unset.
    EXPECT_EQ(r.editing, std::optional<std::string>(""));
    EXPECT_EQ(back.controls[0].rows.at(1).editing, std::nullopt);
    EXPECT_EQ(back.controls[0].checked, std::optional<bool>(false));
    EXPECT_EQ(back.controls[1].checked, std::nullopt);
    EXPECT_EQ(r.pickList, row.pickList);
    EXPECT_FALSE(back.controls[1].visible);
    // Every proper prefix of the words, the empty one included, must be refused with
    // std::invalid_argument, and so must one extra word.
    for (std::size_t n = 0; n < words.size(); ++n)
        EXPECT_THROW(decodeDescription(std::vector<std::string>(words.begin(), words.begin() + n)),
                     std::invalid_argument)
            << n << " words";
    auto longer = words;
    longer.push_back("x");
    EXPECT_THROW(decodeDescription(longer), std::invalid_argument);
}

TEST(ForwardedValues, AHandleRefusesUnknownVerbsAndWrongWordCounts) {
    toolkit::ScopedFormRegistry registry;
    Alta form;
    FormHandle handle(localDialog(form));
    // The no-op deleter leaves the stack-held handle to its own scope, since the shared_ptr must
    // not delete it.
    RemoteDialog remote(std::shared_ptr<com::IDispatch>(&handle, [](com::IDispatch*) {}));
    // Each verb here is unknown or is given words it cannot use, and each must be refused as
    // GestureRefused.
    const std::vector<std::pair<std::string, std::vector<std::string>>> wrong = {
        {"fly", {}},          {"type", {"nombre"}},         {"click", {}},
        {"cell", {"a", "b"}}, {"pickdate", {"2023-02-29"}}, {"node", {}},
    };
    for (const auto& [verb, words] : wrong)
        EXPECT_THROW(remote.perform(verb, words), toolkit::GestureRefused) << verb;
    EXPECT_THROW(remote.expect("value", {"nombre"}), toolkit::GestureRefused);
    com::DispId id = 0;
    // Name lookup maps perform to form_member::Perform and answers DISP_E_UNKNOWNNAME for a name
    // it lacks; invoking an id it lacks gives DISP_E_MEMBERNOTFOUND.
    EXPECT_EQ(handle.GetIDsOfNames("perform", id), com::S_OK);
    EXPECT_EQ(id, form_member::Perform);
    EXPECT_EQ(handle.GetIDsOfNames("Fly", id), com::DISP_E_UNKNOWNNAME);
    com::ExcepInfo excep;
    EXPECT_EQ(handle.Invoke(99, {}, nullptr, &excep), com::DISP_E_MEMBERNOTFOUND);
}

} // namespace
} // namespace orvex::toolkit_relay

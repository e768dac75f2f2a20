/*
 * Exercises forms under the toolkit: the modal loop that pulls scripted steps until a dialog
 * closes, nested dialogs, and the registry of open forms. It also covers the ordering of modeless
 * forms, adopted forms that free themselves, and keyboard handling (Enter, Escape, Tab and key
 * preview). Edits, buttons, check boxes, group boxes and combo boxes are tested as well. Modal
 * tests install a ScriptedDriver and queue type, click, key and then steps before calling
 * ShowModal. ShowModal uses those steps in order until a modal result is set, and throws
 * DialogLeftOpen if the queue empties first. EventLog turns observer callbacks into text lines so
 * a test can compare the exact sequence of events.
 */
#include "platform/toolkit/driver.hpp"
#include "platform/toolkit/gestures.hpp"
#include "platform/toolkit/scripted_driver.hpp"
#include "sample_forms.hpp"

#include <gtest/gtest.h>

namespace orvex::toolkit {
namespace {

using testforms::CompileLike;

// Records what observers are told, one line per event.
struct EventLog : Observer {
    // One entry per callback, in arrival order; tests compare these lines verbatim.
    std::vector<std::string> lines;
    void formOpened(const Form& f) override {
        lines.push_back("opened " + f.Caption() + " " + f.ClassName());
    }
    void formClosed(const Form& f, ModalResult r) override {
        lines.push_back("closed " + f.Caption() + " " + modalResultName(r));
    }
    void messageBoxShown(const MessageBoxRecord& b) override {
        lines.push_back("msgbox " + b.text + " " + b.answer);
    }
    // The observer gets no value when the key pressed no button, which prints as -.
    void keyPressed(const Form&, KeyCode k, const std::optional<std::string>& pressed) override {
        lines.push_back(std::string("key ") + keyName(k) + " " + pressed.value_or("-"));
    }
};

TEST(ModalLoop, ScriptedStepsTypeAndClickUntilTheFormCloses) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    EventLog events;
    ScopedObserver observing(events);
    CompileLike form;
    // in checks the top dialog by class name before the other steps run. The edit is found by its
    // label text, and the compile handler closes the form.
    driver.in("TCompilar").type("Nombre Modelo:", "Ventas").click("Compilar");

    EXPECT_EQ(form.ShowModal(), ModalResult::Cancel); // Close() on a modal form answers Cancel
    EXPECT_EQ(form.log, (std::vector<std::string>{"compilar Ventas"}));
    EXPECT_FALSE(form.IsOpen());
    // Once closed, the form is no longer on top and no other form is left there.
    EXPECT_EQ(topForm(), nullptr);
    EXPECT_TRUE(driver.refusals().empty());
    // All queued steps were used.
    EXPECT_EQ(driver.pendingSteps(), 0u);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"opened Compilar Paquete TCompilar",
                                                      "closed Compilar Paquete Cancel"}));
}

TEST(ModalLoop, ButtonModalResultClosesAfterItsHandlerWhichMayKeepTheFormOpen) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    Form form("Propiedades Modelo de Clases", "TPropiedadesModelo");
    Edit& name = form.Add<Edit>("Nombre");
    Button& save = form.Add<Button>("Guardar", "Guardar");
    // The button's modal result is applied only after OnClick returns, so the handler can cancel
    // it by setting the form's result back to None.
    save.SetModalResult(ModalResult::Ok);
    bool openDuringHandler = false;
    save.OnClick = [&](Button&) {
        openDuringHandler = form.IsOpen();
        if (name.Text().empty()) form.SetModalResult(ModalResult::None); // refuse an empty name
    };
    // The first click runs with an empty name and is vetoed, and the then step confirms the same
    // dialog is still on top. The second click, after typing, closes the dialog with Ok.
    driver.click("Guardar").then([](Form& top) { EXPECT_EQ(top.Caption(), "Propiedades Modelo de Clases"); });
    driver.type("Nombre", "X").click("Guardar");

    EXPECT_EQ(form.ShowModal(), ModalResult::Ok);
    EXPECT_TRUE(openDuringHandler);
    EXPECT_EQ(driver.pendingSteps(), 0u);
}

TEST(ModalLoop, StepsRunningOutWithTheDialogOpenThrowDialogLeftOpenAndCloseNothing) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    EventLog events;
    ScopedObserver observing(events);
    CompileLike form;
    // Only a type step is queued, so when it is used up the form is still open.
    driver.type("nombreModelo", "Ventas");
    try {
        form.ShowModal();
        FAIL() << "no error";
    } catch (const DialogLeftOpen& e) {
        EXPECT_EQ(e.caption(), "Compilar Paquete");
        EXPECT_EQ(e.className(), "TCompilar");
        EXPECT_STREQ(e.what(), "the dialog \"Compilar Paquete\" (TCompilar) was left open");
    }
    EXPECT_TRUE(form.log.empty()); // no button was pressed for it
    // An abandoned dialog sends no closed event.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"opened Compilar Paquete TCompilar"}));
    EXPECT_EQ(topForm(), nullptr); // the abandoned form is no longer the dialog on top
    EXPECT_FALSE(form.IsOpen());
}

TEST(ModalLoop, WithoutADriverShowModalFailsClearlyAndLeavesNothingOpen) {
    CompileLike form;
    // Without an installed driver, ShowModal and message boxes throw NoDriverError and the form is
    // left closed.
    EXPECT_THROW(form.ShowModal(), NoDriverError);
    EXPECT_FALSE(form.IsOpen());
    EXPECT_THROW(ShowMessage("hola"), NoDriverError);
    EXPECT_NO_THROW(ProcessMessages()); // nothing pending without a driver
}

TEST(ModalLoop, NestedModalFormsShareTheStepQueueAndTopIsTheNewest) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    Form outer("Iniciar Ejecución de Modelo de Clases", "TEjecutar");
    Form inner("Crear Nuevo Espacio", "TcrearEspacio");
    Button& nuevo = outer.Add<Button>("Nuevo", "Nuevo...");
    Button& run = outer.Add<Button>("Ejecutar", "Ejecutar");
    run.SetModalResult(ModalResult::Ok);
    Button& accept = inner.Add<Button>("Aceptar", "Aceptar");
    accept.SetModalResult(ModalResult::Ok);
    ModalResult innerResult = ModalResult::None;
    // The inner ShowModal draws from the same driver queue as the outer loop that is running this
    // click.
    nuevo.OnClick = [&](Button&) {
        outer.SetEnabled(false);
        innerResult = inner.ShowModal();
        outer.SetEnabled(true);
    };
    // The steps after the click are used by the inner modal loop. in checks the inner dialog is on
    // top by caption, and the then step sees both forms registered with the newest on top.
    driver.click("Nuevo...").in("Crear Nuevo Espacio").then([&](Form& top) {
        EXPECT_EQ(openForms().size(), 2u);
        EXPECT_EQ(findOpenForm("TEjecutar"), &outer);
        EXPECT_EQ(&top, &inner);
    });
    // Aceptar closes the inner dialog, which returns control to the outer loop; that loop takes
    // the remaining steps.
    driver.click("Aceptar").in("TEjecutar").click("Ejecutar");
    EXPECT_EQ(outer.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(innerResult, ModalResult::Ok);
    // dialogsRun lists each dialog in the order it was opened.
    EXPECT_EQ(driver.dialogsRun(),
              (std::vector<std::string>{"Iniciar Ejecución de Modelo de Clases", "Crear Nuevo Espacio"}));
    EXPECT_TRUE(driver.refusals().empty());
}

TEST(ModalLoop, GesturesOnADisabledFormAreRefused) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    CompileLike form;
    // OnShow disables the form before any step runs, so the type step is refused and the name
    // stays empty. The then step enables the form again so that Cancelar can close it.
    form.OnShow = [](Form& f) { f.SetEnabled(false); };
    driver.type("nombreModelo", "A").then([](Form& f) { f.SetEnabled(true); }).click("Cancelar");
    form.ShowModal();
    EXPECT_EQ(driver.refusals(), (std::vector<std::string>{"the dialog \"Compilar Paquete\" is disabled"}));
    EXPECT_EQ(form.name->Text(), "");
}

TEST(Modeless, TopIsTheNewestModalElseTheNewestModeless) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    Form a("A"), b("B"), modal("M");
    a.Show();
    b.Show();
    EXPECT_EQ(topForm(), &b);
    a.Show(); // brought to the top
    EXPECT_EQ(topForm(), &a);
    // The then step runs with the modal form on top. A modeless Show during it raises a above b
    // but not above the modal form.
    driver.then([&](Form& top) {
        EXPECT_EQ(&top, &modal);
        a.Show(); // a modeless form raised meanwhile does not cover the modal one
        EXPECT_EQ(topForm(), &modal);
        top.SetModalResult(ModalResult::Ok);
    });
    EXPECT_EQ(modal.ShowModal(), ModalResult::Ok);
    // After the modal form ends, closing b leaves a as the newest modeless form, and hiding a
    // leaves no form on top.
    b.Close();
    EXPECT_EQ(topForm(), &a);
    a.Hide();
    EXPECT_EQ(topForm(), nullptr);
}

TEST(Modeless, CloseAsksCloseQueryAndAnAdoptedFormFreesItselfAfterTheClick) {
    EventLog events;
    ScopedObserver observing(events);
    auto owned = std::make_unique<Form>("Validar Documentación", "TfrmValidarDoc");
    Form* raw = owned.get();
    Button& close = raw->Add<Button>("Cerrar", "Cerrar");
    bool allow = false;
    // OnCloseQuery can veto Close; while allow is false, the form stays open and its reference
    // stays valid.
    raw->OnCloseQuery = [&](Form&, bool& canClose) { canClose = allow; };
    // CloseAction::Free makes the registry destroy the form it adopted once the close finishes.
    raw->OnClose = [](Form&, CloseAction& action) { action = CloseAction::Free; };
    close.OnClick = [](Button& b) {
        // Close is requested inside the button's own handler, and the form is destroyed only after
        // the click returns.
        b.Owner().Close();
        EXPECT_EQ(b.Caption(), "Cerrar"); // still alive inside its own handler
    };
    // FormRef becomes empty once the form is destroyed, so the test can check destruction without
    // touching freed memory.
    FormRef ref = raw->Ref();
    // adoptForm hands ownership to the registry and opens the form, which makes it the top form.
    adoptForm(std::move(owned));
    EXPECT_EQ(topForm(), raw);
    ASSERT_TRUE(close.Click());
    EXPECT_TRUE(ref); // refused by OnCloseQuery
    allow = true;
    ASSERT_TRUE(close.Click());
    EXPECT_FALSE(ref);
    EXPECT_EQ(topForm(), nullptr);
    // A vetoed close sends no event. The closed line reports None because a modeless close has no
    // modal result.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"opened Validar Documentación TfrmValidarDoc",
                                                      "closed Validar Documentación None"}));
}

TEST(Keys, EnterOnADisabledDefaultButtonDoesNothingEscapePressesCancel) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    EventLog events;
    ScopedObserver observing(events);
    CompileLike form;
    // Enter goes to the default button Compilar, which an empty name leaves disabled, so nothing
    // is pressed and the driver records an empty caption. Escape presses the cancel button
    // Cancelar, whose handler closes the form.
    driver.key(KeyCode::Enter).key(KeyCode::Escape);
    EXPECT_EQ(form.ShowModal(), ModalResult::Cancel);
    EXPECT_EQ(form.log, (std::vector<std::string>{"cancelar"}));
    ASSERT_EQ(driver.keys().size(), 2u);
    EXPECT_EQ(driver.keys()[0].second, "");
    EXPECT_EQ(driver.keys()[1].second, "Cancelar");
    EXPECT_EQ(events.lines,
              (std::vector<std::string>{"opened Compilar Paquete TCompilar", "key Enter -",
                                        "key Escape Cancelar", "closed Compilar Paquete Cancel"}));
}

TEST(Keys, EnterPressesTheEnabledDefaultButton) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    CompileLike form;
    driver.type("nombreModelo", "M").key(KeyCode::Enter);
    form.ShowModal();
    EXPECT_EQ(form.log, (std::vector<std::string>{"compilar M"}));
    // keys pairs each key with the caption of the button it pressed.
    EXPECT_EQ(driver.keys().at(0).second, "Compilar");
}

TEST(Keys, TabFollowsTabOrderSkippingNonStopsDisabledAndHiddenAndWraps) {
    CompileLike form;
    // This runs without a driver: Show focuses the first focusable tab stop. From nombreModelo,
    // three Tabs skip the disabled Compilar and the hidden Ayuda, reach Cancelar, wrap to
    // nombreModelo, and reach Cancelar again.
    form.Show();
    EXPECT_EQ(form.FocusedControl(), form.name); // PaqueteRaiz is not a tab stop, labels take no focus
    form.help->SetVisible(false);
    std::vector<std::string> visited;
    for (int i = 0; i < 3; ++i) {
        form.Key(KeyCode::Tab);
        visited.push_back(form.FocusedControl()->Name());
    }
    // Compilar is disabled, Ayuda hidden.
    EXPECT_EQ(visited, (std::vector<std::string>{"Cancelar", "nombreModelo", "Cancelar"}));
    // Moving Cancelar to tab position 0 makes SelectFirst focus it instead of the edit.
    form.SetTabOrder(*form.cancel, 0);
    form.SelectFirst();
    EXPECT_EQ(form.FocusedControl(), form.cancel);
    form.Close();
}

TEST(Keys, EnterPressesTheFocusedButtonRatherThanTheDefault) {
    CompileLike form;
    form.Show();
    // Focusing Ayuda makes Enter press it rather than the default button, and Key reports the
    // pressed caption.
    form.help->SetFocus();
    KeyOutcome outcome = form.Key(KeyCode::Enter);
    EXPECT_TRUE(outcome.handled);
    EXPECT_EQ(outcome.pressed, std::optional<std::string>("Ayuda"));
    EXPECT_EQ(form.log, (std::vector<std::string>{"ayuda"}));
    form.SetEnabled(false); // a disabled form takes no keys
    EXPECT_FALSE(form.Key(KeyCode::Escape).handled);
    EXPECT_EQ(form.log.size(), 1u);
    form.Close();
}

TEST(Keys, KeyPreviewSeesTheKeyFirstAndMayConsumeIt) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    CompileLike form;
    form.SetKeyPreview(true);
    std::vector<std::string> seen;
    // With key preview on, the form's OnKeyDown runs before the normal key handling, and setting
    // key to None consumes the key.
    form.OnKeyDown = [&](Form&, KeyCode& key) {
        seen.push_back(keyName(key));
        if (key == KeyCode::Escape) key = KeyCode::None; // swallowed: Cancelar is not pressed
        if (key == KeyCode::Enter) {
            // Checking Enabled first avoids a refused click while the name is empty.
            if (form.compile->Enabled()) form.compile->Click();
            key = KeyCode::None;
        }
    };
    driver.key(KeyCode::Escape).type("nombreModelo", "Z").key(KeyCode::Enter);
    form.ShowModal();
    EXPECT_EQ(seen, (std::vector<std::string>{"Escape", "Enter"}));
    EXPECT_EQ(form.log, (std::vector<std::string>{"compilar Z"}));
    EXPECT_EQ(driver.keys().at(0).second, "");
    EXPECT_EQ(driver.keys().at(1).second, "Compilar"); // pressed from the preview handler, still reported

    form.SetKeyPreview(false); // without preview the handler is not asked
    // The form was closed by ShowModal, so it is shown modelessly again to take Key directly.
    form.Show();
    form.Key(KeyCode::Escape);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(form.log.back(), "cancelar");
}

TEST(Controls, SetTextFiresOnChangeEvenWhenTheTextStaysTheSame) {
    CompileLike form;
    // SetText runs OnChange on every call, even when the value is unchanged. The form's handler
    // enables Compilar only for non-empty text. SetTextQuietly changes the text without OnChange,
    // so the count stays at 3.
    form.name->SetText("A");
    form.name->SetText("A");
    EXPECT_EQ(form.changes, 2);
    EXPECT_TRUE(form.compile->Enabled());
    form.name->SetText("");
    EXPECT_FALSE(form.compile->Enabled());
    form.name->SetTextQuietly("B");
    EXPECT_EQ(form.changes, 3);
    EXPECT_EQ(form.name->Text(), "B");
}

TEST(Controls, ClickOnADisabledOrHiddenButtonIsRefusedAndRunsNothing) {
    CompileLike form;
    form.Show();
    // Click returns false for a refused click instead of throwing. The clickControl helper throws
    // GestureRefused with a message that names the control.
    EXPECT_FALSE(form.compile->Click());
    form.help->SetVisible(false);
    EXPECT_FALSE(form.help->Click());
    EXPECT_TRUE(form.log.empty());
    EXPECT_THROW(clickControl(form, "Compilar"), GestureRefused);
    try {
        clickControl(form, "Compilar");
    } catch (const GestureRefused& e) {
        EXPECT_STREQ(e.what(), "\"Compilar\" is disabled");
    }
    form.Close();
}

TEST(Controls, ControlsInADisabledGroupAreDisabledInContext) {
    Form form("Propiedades Clase", "TDetallesClase");
    GroupBox& herencias = form.Add<GroupBox>("Herencias", "Herencias");
    Edit& supers = herencias.Add<Edit>("superclases");
    EXPECT_EQ(supers.Parent(), &herencias);
    // Disabling a group leaves the child's own Enabled flag set. IsEnabledInContext also looks at
    // the parents, and expectState reports the child as disabled.
    herencias.SetEnabled(false);
    EXPECT_TRUE(supers.Enabled());
    EXPECT_FALSE(supers.IsEnabledInContext());
    EXPECT_FALSE(expectState(form, "superclases", "enabled").ok);
    EXPECT_EQ(expectState(form, "superclases", "enabled").actual, "disabled");
}

TEST(Controls, CheckBoxClickRunsOnClickOnlyOnAChangeAndSetCheckedIsQuiet) {
    Form form("Opciones Compilación");
    CheckBox& box = form.Add<CheckBox>("elementos_Desconocidos", "Notificar Elementos Desconocidos");
    int clicks = 0;
    box.OnClick = [&](CheckBox&) { ++clicks; };
    // SetChecked changes state without OnClick, and Check(true) on an already checked box succeeds
    // but runs nothing. Check(false) and then Click each flip the state and run OnClick, which
    // gives two calls and leaves the box checked.
    box.SetChecked(true);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(box.Check(true));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(box.Check(false));
    EXPECT_TRUE(box.Click());
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(box.Checked());
    box.SetEnabled(false);
    // On a disabled box, Check returns false and the state stays as it was.
    EXPECT_FALSE(box.Check(false));
    EXPECT_TRUE(box.Checked());
}

TEST(Controls, ComboChoosesByTextFirstThenByNumberAndKeepsItemData) {
    Form form("Opciones Compilación");
    ComboBox& combo = form.Add<ComboBox>("multi_pre");
    int a = 10, b = 20;
    for (const char* text : {"0..1", "1", "0..*", "1..*"})
        combo.AddItem(text);
    combo.AddItem("con dato", &a);
    combo.AddItem("otro", &b);
    std::vector<std::string> changes;
    combo.OnChange = [&](ComboBox& c) { changes.push_back(c.Text()); };
    // SetItemIndex selects without running OnChange.
    combo.SetItemIndex(3);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(combo.Text(), "1..*");

    struct Case {
        std::string choice;
        bool ok;
        std::string text;
    };
    // Choose first looks for an item whose text equals the choice. Only if none matches does a
    // number pick by 1-based position, so 3 gives the third item, 0..*. Every successful Choose
    // runs OnChange, even when it reselects the same item; a failed one leaves the selection
    // unchanged.
    const Case cases[] = {
        {"1", true, "1"},        // the item "1", not the first item
        {"3", true, "0..*"},     // no item "3": the third item
        {"0..1", true, "0..1"},  //
        {"0..1", true, "0..1"},  // chosen again: OnChange runs again
        {"7", false, "0..1"},    // out of range
        {"nada", false, "0..1"}, //
    };
    for (const Case& c : cases) {
        EXPECT_EQ(combo.Choose(c.choice), c.ok) << c.choice;
        EXPECT_EQ(combo.Text(), c.text) << c.choice;
    }
    EXPECT_EQ(changes, (std::vector<std::string>{"1", "0..*", "0..1", "0..1"}));
    ASSERT_TRUE(combo.Choose("otro"));
    // The dereferenced SelectedData holds, as std::any, the int* that was passed to AddItem.
    EXPECT_EQ(std::any_cast<int*>(*combo.SelectedData()), &b);
    // Clear also drops the selection: the index becomes -1 and the text empty.
    combo.Clear();
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.Text(), "");
}

} // namespace
} // namespace orvex::toolkit

namespace orvex::toolkit {
namespace {

// The inner dialog is left open. The outer form's pending Ok is never applied, no OnClose runs,
// both forms end closed and off the registry, and DialogLeftOpen names the innermost dialog.
TEST(ModalLoop, ADialogLeftOpenInsideAnotherAbandonsBothAndRunsNoHandlerOnTheWayOut) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    Form outer("Iniciar Ejecución de Modelo de Clases", "TEjecutar");
    Form inner("Crear Nuevo Espacio", "TcrearEspacio");
    Button& nuevo = outer.Add<Button>("Nuevo", "Nuevo...");
    int closeHandlers = 0;
    outer.OnClose = [&](Form&, CloseAction&) { ++closeHandlers; };
    inner.OnClose = [&](Form&, CloseAction&) { ++closeHandlers; };
    nuevo.OnClick = [&](Button&) {
        outer.SetModalResult(ModalResult::Ok); // would close the outer form once the click is handled
        inner.ShowModal();
    };
    driver.click("Nuevo...");
    try {
        outer.ShowModal();
        FAIL() << "no error";
    } catch (const DialogLeftOpen& e) {
        EXPECT_EQ(e.caption(), "Crear Nuevo Espacio");
    }
    EXPECT_EQ(closeHandlers, 0);
    EXPECT_FALSE(outer.IsOpen());
    EXPECT_FALSE(inner.IsOpen());
    EXPECT_EQ(topForm(), nullptr);
    // Both can be shown again afterwards.
    driver.then([](Form& f) { f.SetModalResult(ModalResult::Ok); });
    EXPECT_EQ(inner.ShowModal(), ModalResult::Ok);
}

// A ScopedFormRegistry replaces the active registry for its scope. Forms opened outside it are
// invisible inside, a form leaves the registry it was opened in, and forms adopted inside it are
// destroyed when the scope ends.
TEST(FormRegistryTest, AScopedRegistryKeepsItsFormsApartAndFreesWhatItAdopted) {
    Form exterior("Exterior", "TExterior");
    exterior.Show();
    FormRef adoptada;
    {
        ScopedFormRegistry alcance;
        EXPECT_TRUE(openForms().empty());
        EXPECT_EQ(findOpenForm("Exterior"), nullptr);
        Form interior("Interior", "TInterior");
        interior.Show();
        EXPECT_EQ(openForms(), std::vector<Form*>{&interior});
        exterior.Close(); // it leaves the registry it was opened in
        EXPECT_FALSE(exterior.IsOpen());
        EXPECT_EQ(openForms(), std::vector<Form*>{&interior});
        auto suelta = std::make_unique<Form>("Suelta", "TSuelta");
        adoptada = suelta->Ref();
        adoptForm(std::move(suelta));
        EXPECT_EQ(topForm(), adoptada.get());
    }
    // The FormRef became empty because the scope destroyed the adopted form.
    EXPECT_EQ(adoptada.get(), nullptr) << "adopted forms end with their registry";
    EXPECT_EQ(findOpenForm("Interior"), nullptr);
    // After the scope ends, the outer registry is active again.
    exterior.Show();
    EXPECT_EQ(findOpenForm("Exterior"), &exterior);
    exterior.Close();
}

} // namespace
} // namespace orvex::toolkit

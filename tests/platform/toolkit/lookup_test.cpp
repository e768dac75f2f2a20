/*
 * Checks how a reference string picks a control in a form: by control name, by a button or check
 * box caption, by a label's text, or by a label qualified with group captions joined by '/'.
 * ResolutionLike builds two group boxes that each hold a "Tipo:" label, so that caption is
 * ambiguous unless its group is named. findControl returns null on an unknown or ambiguous
 * reference and writes the reason into an optional string, while requireControlAs throws
 * GestureRefused when the control is of the wrong kind. The gesture helpers typeText, setTick,
 * expectValue and expectState find their targets through the same references on a shown form.
 */
#include "platform/toolkit/gestures.hpp"
#include "platform/toolkit/lookup.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <gtest/gtest.h>

namespace orvex::toolkit {
namespace {

// Shaped like a resolution dialog: two groups that both have a "Tipo:" field.
struct ResolutionLike : Form {
    // Each label is added just before the control it names, because a label resolves to the next
    // control added unless SetFocusControl points elsewhere.
    ResolutionLike() : Form("Eliminar Objeto Inconsistente", "TEliminarObjetoDia") {
        GroupBox& inconsistencia = Add<GroupBox>("GroupBox1", "Inconsistencia");
        inconsistencia.Add<Label>("Objeto:");
        objeto = &inconsistencia.Add<Edit>("objeto");
        inconsistencia.Add<Label>("Tipo:");
        tipoProblema = &inconsistencia.Add<Edit>("tipoProblema");
        GroupBox& resolucion = Add<GroupBox>("GroupBox2", "Resolución:");
        resolucion.Add<Label>("Tipo:");
        tipoSolucion = &resolucion.Add<Edit>("tipoSolucion");
        Label& description = resolucion.Add<Label>("Descripción de la Solución:");
        memo = &resolucion.Add<Memo>("memo");
        description.SetFocusControl(memo);
        // Lejano: is followed by the Resolver button, yet its focus control is objeto, which the
        // lookup must prefer over the next control.
        Label& far = Add<Label>("Lejano:");
        far.SetFocusControl(objeto);
        resolver = &Add<Button>("Resolver", "Resolver");
        check = &Add<CheckBox>("cb", "Guardar Como Espacio de Objetos Predeterminado");
    }
    Edit* objeto;
    Edit* tipoProblema;
    Edit* tipoSolucion;
    Memo* memo;
    Button* resolver;
    CheckBox* check;
};

TEST(Lookup, ByNameCaptionLabelAndGroup) {
    ResolutionLike form;
    struct Case {
        std::string ref;
        Control* expected;
    };
    // Index 5 lands on GroupBox2 only when Controls() counts every control in creation order,
    // labels and nested ones included: GroupBox1, the Objeto: label, objeto, the Tipo: label,
    // tipoProblema, GroupBox2.
    const Case cases[] = {
        {"tipoSolucion", form.tipoSolucion},                            // name
        {"Resolver", form.resolver},                                    // button caption
        {"Guardar Como Espacio de Objetos Predeterminado", form.check}, // check box caption
        {"Objeto:", form.objeto},                                       // label: the next control
        {"Descripción de la Solución:", form.memo},                     // label with FocusControl
        {"Lejano:", form.objeto},                                       // FocusControl, not the next one
        {"Resolución:/Tipo:", form.tipoSolucion},                       // qualified by group
        {"Inconsistencia/Tipo:", form.tipoProblema},                    //
        {"Resolución:", form.Controls()[5]},                            // a group by its caption
    };
    for (const Case& c : cases)
        EXPECT_EQ(findControl(form, c.ref), c.expected) << c.ref;
}

TEST(Lookup, UnknownAndAmbiguousNamesSayWhy) {
    ResolutionLike form;
    std::string why;
    // Both groups hold a Tipo: label, so the bare caption matches two edits and the lookup gives
    // up rather than take the first.
    EXPECT_EQ(findControl(form, "Tipo:", &why), nullptr);
    EXPECT_EQ(why,
              "\"Tipo:\" names 2 controls in the dialog \"Eliminar Objeto Inconsistente\"; qualify it with "
              "its group's caption (\"Group:/Caption\")");
    EXPECT_EQ(findControl(form, "Otro/Tipo:", &why), nullptr);
    // A name that answers nothing lists the dialog's controls by name, with the caption that names each.
    const std::string controls =
        "; its controls: GroupBox1 \"Inconsistencia\", objeto \"Objeto:\", tipoProblema \"Tipo:\", GroupBox2 "
        "\"Resolución:\", tipoSolucion \"Tipo:\", memo \"Descripción de la Solución:\", Resolver "
        "\"Resolver\", cb "
        "\"Guardar Como Espacio de Objetos Predeterminado\"";
    // An unknown group in a qualified reference matches nothing, and the message appends the
    // control list: labels are left out, and each edit appears with its label's text as its
    // caption.
    EXPECT_EQ(why, "no control \"Otro/Tipo:\" in the dialog \"Eliminar Objeto Inconsistente\"" + controls);
    // A near miss gets the nearest names and captions too.
    EXPECT_EQ(findControl(form, "Tipo", &why), nullptr);
    EXPECT_EQ(
        why, "no control \"Tipo\" in the dialog \"Eliminar Objeto Inconsistente\" (did you mean \"Tipo:\"?)" +
                 controls);
    EXPECT_EQ(findControl(form, "Objecto", &why), nullptr);
    // Both the caption Objeto: and the name objeto are near misses of Objecto; only the text
    // before the first ';' is compared, which leaves out the control list.
    EXPECT_EQ(
        why.substr(0, why.find(';')),
        "no control \"Objecto\" in the dialog \"Eliminar Objeto Inconsistente\" (did you mean \"Objeto:\" or "
        "\"objeto\"?)");
    try {
        // Unlike findControl, requireControlAs throws, and its message names the found control's
        // kind and the wanted kind given as the third argument.
        requireControlAs<Edit>(form, "Resolver", "an edit or memo");
        FAIL();
    } catch (const GestureRefused& e) {
        EXPECT_STREQ(e.what(), "\"Resolver\" is a button, not an edit or memo");
    }
}

TEST(Lookup, NestedGroupsMayBeChainedOutermostFirst) {
    Form form("F");
    GroupBox& outer = form.Add<GroupBox>("o", "Externo");
    GroupBox& inner = outer.Add<GroupBox>("i", "Interno");
    inner.Add<Label>("Nombre:");
    Edit& deep = inner.Add<Edit>("deep");
    form.Add<Label>("Nombre:");
    form.Add<Edit>("top");
    // Group captions must come outermost first, but a level may be skipped; qualifying keeps the
    // top-level Nombre: label from matching.
    EXPECT_EQ(findControl(form, "Externo/Interno/Nombre:"), &deep);
    EXPECT_EQ(findControl(form, "Interno/Nombre:"), &deep);
    EXPECT_EQ(findControl(form, "Externo/Nombre:"), &deep);
    // Reversed order names no chain of groups and finds nothing.
    EXPECT_EQ(findControl(form, "Interno/Externo/Nombre:"), nullptr);
}

TEST(Gestures, TypeIsRefusedOnReadOnlyFieldsAndNonEdits) {
    ResolutionLike form;
    form.Show();
    form.objeto->SetReadOnly(true);
    // A read-only edit and a button both refuse typing by throwing rather than ignoring the text.
    EXPECT_THROW(typeText(form, "Objeto:", "x"), GestureRefused);
    EXPECT_THROW(typeText(form, "Resolver", "x"), GestureRefused);
    typeText(form, "Resolución:/Tipo:", "Eliminar");
    EXPECT_EQ(form.tipoSolucion->Text(), "Eliminar");
    // Typing into a memo splits the text at newlines into its lines.
    typeText(form, "memo", "a\nb");
    EXPECT_EQ(form.memo->Lines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(expectValue(form, "Resolución:/Tipo:", "Eliminar").ok);
    setTick(form, "cb", true);
    EXPECT_TRUE(expectState(form, "cb", "checked").ok);
    // A failed expectation still reports the state it found in actual.
    EXPECT_EQ(expectState(form, "cb", "unchecked").actual, "checked");
    form.Close();
}

} // namespace
} // namespace orvex::toolkit

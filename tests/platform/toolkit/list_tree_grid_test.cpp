/*
 * Tests list views, tree views and value grids, driven both by scripted steps and by the gesture
 * helpers. It also tests painting hooks and the text description of a form. Small forms modelled
 * on real dialogs wire control events to state that the tests inspect: list checks enable a
 * default button, tree selection enables OK, a Nuevo button adds a node that is edited in place,
 * and grid rows carry read-only flags, pick lists and validation. Rows are addressed by a 1-based
 * number or by the text of the first text column. Tree nodes are addressed by a path of texts,
 * with #n picking the n-th of repeated texts. An unmatched address becomes a refusal instead of a
 * failure.
 */
#include "platform/toolkit/describe.hpp"
#include "platform/toolkit/gestures.hpp"
#include "platform/toolkit/list_view.hpp"
#include "platform/toolkit/scripted_driver.hpp"
#include "platform/toolkit/std_controls.hpp"
#include "platform/toolkit/tree_view.hpp"
#include "platform/toolkit/value_grid.hpp"

#include <gtest/gtest.h>

namespace orvex::toolkit {
namespace {

// A list with a check-box column, like the surplus-link dialog: "Resolver" is enabled for 1..max checks.
struct SurplusLike : Form {
    // max bounds how many checked rows still enable Resolver. Resolver starts disabled and is the
    // default button, so Enter presses it only while the check count is in range.
    explicit SurplusLike(int max) : Form("Eliminar Enlaces Sobrantes", "Ttresenlacesobr") {
        Add<Label>("Seleccionar Enlaces a Eliminar");
        list = &Add<ListView>("ListaEnlaces");
        list->SetCheckBoxes(true);
        // The first column is a check column with no text, so row lookup by text uses the
        // Objeto:Clase column.
        list->AddColumn("", ColumnKind::Check);
        list->AddColumn("Objeto:Clase");
        for (const char* name : {"Cliente1: Cliente", "Cliente2: Cliente", "Cliente3: Cliente"})
            list->AddItem("", {name});
        resolver = &Add<Button>("Resolver", "Resolver");
        resolver->SetEnabled(false);
        resolver->SetDefault(true);
        resolver->SetModalResult(ModalResult::Ok);
        // Runs on each real check change. Recomputing from CheckedCount keeps Resolver in step
        // after an uncheck too.
        list->OnItemChecked = [this, max](ListView& l, ListItem& item) {
            events.push_back((item.Checked() ? "checked " : "unchecked ") + item.ColumnText(1));
            resolver->SetEnabled(l.CheckedCount() >= 1 && l.CheckedCount() <= max);
        };
        // The row being left arrives with selected false, before the new row arrives with true.
        list->OnSelectItem = [this](ListView&, ListItem* item, bool selected) {
            events.push_back((selected ? "select " : "leave ") + item->ColumnText(1));
        };
    }
    ListView* list;
    Button* resolver;
    std::vector<std::string> events;
};

TEST(ListViews, RowsByNumberOrFirstTextColumnAndChecksDriveTheDefaultButton) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    SurplusLike form(2);
    // Traced with max 2: three checks disable Resolver, unchecking row 1 leaves two and enables it
    // again, and checking row 2 again produces no event. The row steps select rows, leaving the
    // old row first. The unknown row is refused, and Enter presses the enabled Resolver.
    driver.checkRow("ListaEnlaces", "2")
        .checkRow("Seleccionar Enlaces a Eliminar", "Cliente3: Cliente") // by the label and the row's text
        .checkRow("ListaEnlaces", "1")
        .then([&](Form&) { EXPECT_FALSE(form.resolver->Enabled()); })
        .uncheckRow("ListaEnlaces", "1")
        .checkRow("ListaEnlaces", "2") // already checked: nothing changes
        .row("ListaEnlaces", "Cliente1: Cliente")
        .row("ListaEnlaces", "3")
        .checkRow("ListaEnlaces", "Nadie")
        .key(KeyCode::Enter);
    EXPECT_EQ(form.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(form.events,
              (std::vector<std::string>{"checked Cliente2: Cliente", "checked Cliente3: Cliente",
                                        "checked Cliente1: Cliente", "unchecked Cliente1: Cliente",
                                        "select Cliente1: Cliente", "leave Cliente1: Cliente",
                                        "select Cliente3: Cliente"}));
    EXPECT_EQ(driver.refusals(), (std::vector<std::string>{"no row \"Nadie\" in \"ListaEnlaces\""}));
    // ItemIndex is 0-based, so the third row, selected last, gives 2.
    EXPECT_EQ(form.list->ItemIndex(), 2);
    EXPECT_EQ(form.list->CheckedCount(), 2);
}

TEST(ListViews, InPlaceEditEndsWithEnterOrEscapeBeforeTheDialogKeys) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    Form form("Modificar Atributos Inconsistentes", "TModificarAtributo");
    ListView& list = form.Add<ListView>("ListaAtributos");
    list.AddColumn("Valor");
    list.AddColumn("Nombre");
    list.AddColumn("Tipo");
    list.AddItem("abc", {"edad", "int"});
    list.AddItem("x", {"nombre", "string"});
    Button& cancel = form.Add<Button>("Cancelar", "Cancelar");
    cancel.SetCancel(true);
    cancel.SetModalResult(ModalResult::Cancel);
    std::vector<std::string> edited;
    list.OnEdited = [&](ListView&, ListItem& item, std::string& text) {
        edited.push_back(item.ColumnText(1) + "=" + text);
        if (text == "mal") text = "0"; // the handler puts a valid value instead
    };
    list.OnCancelEdit = [&](ListView&, ListItem& item) { edited.push_back("cancel " + item.ColumnText(1)); };
    // Opening the first edit from OnShow gives the first edit step something to work on.
    form.OnShow = [&](Form&) { list.BeginEdit(list.Item(0)); };
    // Enter and Escape end an edit in progress instead of reaching the dialog. Enter commits
    // through OnEdited; Escape calls OnCancelEdit and keeps the caption. Tab also commits the
    // text. The edit step with nothing open is refused, and the last Escape presses Cancelar.
    driver.edit("12")
        .key(KeyCode::Enter)
        .then([&](Form&) { list.BeginEdit(list.Item(1)); })
        .edit("zz")
        .key(KeyCode::Escape) // ends the edit, does not press Cancelar
        .then([&](Form&) { list.BeginEdit(list.Item(0)); })
        .edit("mal")
        .key(KeyCode::Tab) // leaving the list keeps the text
        .edit("nada")      // nothing is being edited
        .key(KeyCode::Escape);
    EXPECT_EQ(form.ShowModal(), ModalResult::Cancel);
    EXPECT_EQ(edited, (std::vector<std::string>{"edad=12", "cancel nombre", "edad=mal"}));
    // The handler may change the text it receives, and the changed text becomes the caption.
    EXPECT_EQ(list.Item(0).Caption(), "0");
    EXPECT_EQ(list.Item(1).Caption(), "x");
    EXPECT_EQ(driver.keys().at(0).second, "");
    EXPECT_EQ(driver.keys().at(1).second, "");
    EXPECT_EQ(driver.keys().at(3).second, "Cancelar");
    EXPECT_EQ(driver.refusals(),
              (std::vector<std::string>{
                  "nothing is being edited in place in the dialog \"Modificar Atributos Inconsistentes\""}));
}

TEST(ListViews, DoubleClickSelectsThenRunsTheHandlerAndDeletingClearsSelection) {
    Form form("Validar Documentación");
    ListView& list = form.Add<ListView>("Resultados");
    list.AddColumn("Elemento");
    list.AddItem("Cliente");
    list.AddItem("Ventas");
    std::string opened;
    // dblClickRow selects the row before OnDblClick runs, so ItemIndex already points at it.
    list.OnDblClick = [&](ListView& l, ListItem* item) {
        opened = item->Caption() + "@" + std::to_string(l.ItemIndex());
    };
    form.Show();
    dblClickRow(form, "Resultados", "Ventas");
    EXPECT_EQ(opened, "Ventas@1");
    // Deleting the selected row clears the selection instead of moving it.
    list.Delete(1);
    EXPECT_EQ(list.Selected(), nullptr);
    EXPECT_EQ(list.Count(), 1);
    list.SetEnabled(false);
    // Gestures on a disabled list throw GestureRefused.
    EXPECT_THROW(selectRow(form, "Resultados", "1"), GestureRefused);
    form.Close();
}

struct ChooserLike : Form {
    ChooserLike() : Form("Seleccionar Paquete", "TfrmPackageExplorer") {
        tree = &Add<TreeView>("tvPackages");
        tree->SetReadOnly(true);
        // Each node's Data holds an int id, which tells the two Ventas children of Modelo apart.
        TreeNode& modelo = tree->AddTop("Modelo", 1);
        modelo.AddChild("Ventas", 2).AddChild("Clientes", 3);
        modelo.AddChild("Ventas", 4);
        tree->AddTop("Otro", 5);
        ok = &Add<Button>("OK", "OK");
        ok->SetModalResult(ModalResult::Ok);
        ok->SetDefault(true);
        ok->SetEnabled(false);
        Button& cancel = Add<Button>("Cancel", "Cancel");
        cancel.SetCancel(true);
        cancel.SetModalResult(ModalResult::Cancel);
        Button& nuevo = Add<Button>("Nuevo", "Nuevo");
        // ok follows whether a node is selected.
        tree->OnChange = [this](TreeView&, TreeNode* node) {
            ok->SetEnabled(node != nullptr);
            changes.push_back(node->Text() + "#" + std::to_string(std::any_cast<int>(node->Data)));
        };
        // Nuevo adds an empty child under the selected node and starts an in-place edit, lifting
        // read-only for that edit; with no selection it does nothing.
        nuevo.OnClick = [this](Button&) {
            TreeNode* parent = tree->Selected();
            if (parent == nullptr) return;
            tree->SetReadOnly(false);
            TreeNode& fresh = parent->AddChild("", 0);
            tree->BeginEdit(fresh);
        };
        // Committing empty text removes the new node, and any other text is kept and recorded.
        // Either way the tree becomes read-only again.
        tree->OnEdited = [this](TreeView& t, TreeNode& node, std::string& text) {
            if (text.empty())
                t.DeleteNode(node);
            else
                created.push_back(text);
            t.SetReadOnly(true);
        };
        // A cancelled edit always removes the new node.
        tree->OnCancelEdit = [](TreeView& t, TreeNode& node) {
            t.DeleteNode(node);
            t.SetReadOnly(true);
        };
    }
    TreeView* tree;
    Button* ok;
    std::vector<std::string> changes;
    std::vector<std::string> created;
};

TEST(TreeViews, NodesByPathWithOrdinalsForRepeatedTexts) {
    ChooserLike form;
    // A plain text picks the first match, and #n picks the n-th sibling with that text, counting
    // from 1. An ordinal past the count, a path that does not start at the top level, or an empty
    // path gives nullptr. Path returns plain texts without ordinals.
    EXPECT_EQ(std::any_cast<int>(form.tree->FindPath({"Modelo", "Ventas"})->Data), 2);
    EXPECT_EQ(std::any_cast<int>(form.tree->FindPath({"Modelo", "Ventas#2"})->Data), 4);
    EXPECT_EQ(std::any_cast<int>(form.tree->FindPath({"Modelo", "Ventas#1", "Clientes"})->Data), 3);
    EXPECT_EQ(form.tree->FindPath({"Modelo", "Ventas#3"}), nullptr);
    EXPECT_EQ(form.tree->FindPath({"Ventas"}), nullptr); // paths start at the top level
    EXPECT_EQ(form.tree->FindPath({}), nullptr);
    EXPECT_EQ(form.tree->FindPath({"Modelo", "Ventas", "Clientes"})->Path(),
              (std::vector<std::string>{"Modelo", "Ventas", "Clientes"}));
}

TEST(TreeViews, SelectionEnablesOkAndANewNodeIsEditedInPlace) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    ChooserLike form;
    // Traced: Enter does nothing while OK is disabled, and selecting Ventas#2 records id 4 and
    // enables OK. The first Nuevo node is named and kept. The second is dropped on Escape, so the
    // parent keeps one child. Selecting the new node records id 0, and Enter presses OK.
    driver
        .key(KeyCode::Enter) // OK is disabled: nothing
        .node("tvPackages", {"Modelo", "Ventas#2"})
        .click("Nuevo")
        .edit("Nuevo Paquete")
        .key(KeyCode::Enter) // ends the edit, keeps the dialog
        .click("Nuevo")
        .key(KeyCode::Escape) // drops the empty node, keeps the dialog
        .node("tvPackages", {"Modelo", "Ventas#2", "Nuevo Paquete"})
        .key(KeyCode::Enter);
    EXPECT_EQ(form.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(form.changes, (std::vector<std::string>{"Ventas#4", "Nuevo Paquete#0"}));
    EXPECT_EQ(form.created, (std::vector<std::string>{"Nuevo Paquete"}));
    TreeNode* parent = form.tree->FindPath({"Modelo", "Ventas#2"});
    ASSERT_EQ(parent->Count(), 1);
    // Adding a child leaves its parent expanded.
    EXPECT_TRUE(parent->Expanded());
    EXPECT_TRUE(form.tree->ReadOnly());
    EXPECT_TRUE(driver.refusals().empty());
    EXPECT_EQ(driver.keys().back().second, "OK");
    EXPECT_FALSE(form.tree->BeginEdit(*parent)); // read-only again
}

struct EditorLike : Form {
    EditorLike() : Form("Modificar Atributo(s)", "TDatosClase") {
        grid = &Add<ValueGrid>("Propiedades");
        grid->SetTitles("Atributo (Tipo):", "Valor:");
        grid->AddRow("edad ( int )", "0");
        // AddRow returns the new row's 0-based index, used here to set per-row options. Gestures
        // count rows from 1, so row 2 is index 1.
        const int b = grid->AddRow("activo ( boolean )", "False");
        grid->SetPickList(b, {"True", "False"});
        // A read-only row with a pick list still accepts values from that list.
        grid->SetRowReadOnly(b, true);
        const int d = grid->AddRow("alta ( date )", "");
        grid->SetRowReadOnly(d, true);
        grid->SetEllipsis(d, true);
        // Returning false rejects the value: the cell keeps its old value and OnChange does not
        // run.
        grid->OnValidate = [](ValueGrid&, int, std::string& value) { return value != "rechazado"; };
        grid->OnChange = [this](ValueGrid& g, int row) {
            changes.push_back(g.Row(row).key + "=" + g.Value(row));
        };
        grid->OnEllipsis = [this](ValueGrid& g, int row) {
            changes.push_back("ellipsis " + std::to_string(row) + " selected " +
                              std::to_string(g.SelectedRow()));
        };
    }
    ValueGrid* grid;
    std::vector<std::string> changes;
};

TEST(ValueGrids, CellsHonourReadOnlyRowsPickListsValidationAndEllipsis) {
    EditorLike form;
    form.Show();
    struct Case {
        std::string row;
        std::string text;
        std::string refusal; // "" when accepted
    };
    // Refusals arrive as GestureRefused, while a value vetoed by OnValidate is not a refusal.
    const Case cases[] = {
        {"1", "42", ""},
        {"edad ( int )", "rechazado", ""}, // refused by OnValidate: handled, the old value stays
        {"2", "True", ""},                 // read-only row, chosen from its pick list
        {"2", "Quizás", "\"Quizás\" is not offered by row 2 (activo ( boolean )) of \"Propiedades\""},
        {"3", "2024-01-01", "row 3 (alta ( date )) of \"Propiedades\" is read-only"},
        {"9", "x", "no row \"9\" in \"Propiedades\""},
    };
    for (const Case& c : cases) {
        try {
            setCell(form, "Propiedades", c.row, c.text);
            EXPECT_EQ(c.refusal, "") << c.row << " " << c.text;
        } catch (const GestureRefused& e) {
            EXPECT_EQ(c.refusal, e.what());
        }
    }
    EXPECT_EQ(form.grid->Value(0), "42");
    EXPECT_EQ(form.grid->Value(1), "True");
    // The ellipsis on the read-only date row works and selects its row first, as the handler's
    // output shows. Row 1 has no ellipsis, so pressing it is refused.
    pressEllipsis(form, "Propiedades", "3");
    EXPECT_THROW(pressEllipsis(form, "Propiedades", "1"), GestureRefused);
    EXPECT_EQ(form.changes, (std::vector<std::string>{"edad ( int )=42", "activo ( boolean )=True",
                                                      "ellipsis 2 selected 2"}));
    // Making the whole grid read-only refuses even rows that are otherwise editable.
    form.grid->SetReadOnly(true);
    EXPECT_THROW(setCell(form, "Propiedades", "1", "5"), GestureRefused);
    form.Close();
}

TEST(Describe, EveryControlWithCaptionValueStateItemsAndRows) {
    Form form("Opciones Compilación", "Topciones_Compilador");
    GroupBox& group = form.Add<GroupBox>("g", "Opciones De Relaciones");
    group.Add<CheckBox>("multi_faltante", "Notificar Multiplicidad Faltante").SetChecked(true);
    group.Add<Label>("Multiplicidad Predeterminada:");
    ComboBox& combo = group.Add<ComboBox>("multi_pre");
    for (const char* m : {"0..1", "1"})
        combo.AddItem(m);
    combo.SetItemIndex(1);
    Button& save = form.Add<Button>("Guardar", "Guardar");
    save.SetDefault(true);
    save.SetEnabled(false);
    ListView& list = form.Add<ListView>("lista");
    list.SetCheckBoxes(true);
    list.AddColumn("", ColumnKind::Icon);
    list.AddColumn("Id");
    list.AddColumn("Objeto:Clase");
    list.AddItem("", {"3", "Cliente1: Cliente"}).SetChecked(true);
    TreeView& tree = form.Add<TreeView>("arbol");
    tree.AddTop("Actividad en Ejecución").AddChild("Creación Objeto");

    // describe lists controls in creation order, with a group's children right after the group, so
    // index 1 is the check box inside the group.
    const FormDescription d = describe(form);
    EXPECT_EQ(d.caption, "Opciones Compilación");
    EXPECT_EQ(d.className, "Topciones_Compilador");
    ASSERT_EQ(d.controls.size(), 7u);
    const ControlDescription& check = d.controls[1];
    EXPECT_EQ(check.kind, "checkbox");
    EXPECT_EQ(check.checked, std::optional<bool>(true));
    EXPECT_EQ(check.group, "Opciones De Relaciones");
    const ControlDescription& multi = d.controls[3];
    EXPECT_EQ(multi.caption, "Multiplicidad Predeterminada:"); // named by its label
    EXPECT_EQ(multi.value, "1");
    EXPECT_EQ(multi.items, (std::vector<std::string>{"0..1", "1"}));
    EXPECT_FALSE(d.controls[4].enabled);
    EXPECT_TRUE(d.controls[4].isDefault);
    const ControlDescription& rows = d.controls[5];
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0].texts,
              (std::vector<std::string>{"3", "Cliente1: Cliente"})); // the icon column has no text
    EXPECT_EQ(rows.rows[0].checked, std::optional<bool>(true));
    // Tree rows are flattened depth first, and top nodes have level 0.
    ASSERT_EQ(d.controls[6].rows.size(), 2u);
    EXPECT_EQ(d.controls[6].rows[1].level, 1);
    // formatDescription indents rows below their control and numbers them from 1. It marks checks,
    // disabled and default, and a combo shows its label's text as its caption.
    EXPECT_EQ(formatDescription(d),
              "[Opciones Compilación] Topciones_Compilador\n"
              "  groupbox g \"Opciones De Relaciones\"\n"
              "  checkbox multi_faltante \"Notificar Multiplicidad Faltante\" [x]\n"
              "  label \"Multiplicidad Predeterminada:\"\n"
              "  combobox multi_pre \"Multiplicidad Predeterminada:\" = \"1\" items: 0..1 | 1\n"
              "  button Guardar \"Guardar\" (disabled) (default)\n"
              "  listview lista\n"
              "     [x] 1. 3 | Cliente1: Cliente\n"
              "  treeview arbol\n"
              "     1. Actividad en Ejecución\n"
              "       2. Creación Objeto\n");
}

} // namespace
} // namespace orvex::toolkit

namespace orvex::toolkit {
namespace {

// Icons and texts that follow the data they show are refreshed when the form is painted: when it is shown and
// after every input it handled.
TEST(Painting, DrawingHooksRunOnShowAndAfterEachInput) {
    ScriptedDriver driver;
    ScopedDriver installed(driver);
    Form form("Dialogo de  Acciones", "TDialogoAcciones");
    TreeView& tree = form.Add<TreeView>("Acciones");
    ListView& objects = form.Add<ListView>("Objetos");
    Button& crear = form.Add<Button>("Crear", "Crear Objeto");
    Button& fix = form.Add<Button>("Arreglar", "Arreglar");
    Button& close = form.Add<Button>("Cerrar", "Cerrar");
    close.SetModalResult(ModalResult::Ok);
    bool consistent = false;
    std::string value = "abc";
    tree.AddTop("Actividad en Ejecución").AddChild("Creación Objeto");
    objects.AddItem(value);
    int treePaints = 0;
    // OnDrawNode runs for each node on a paint, and OnPaint runs once per paint of the control.
    tree.OnDrawNode = [&](TreeView&, TreeNode& node) { node.SetImageIndex(consistent ? 1 : 2); };
    tree.OnPaint = [&](TreeView&) { ++treePaints; };
    objects.OnDrawItem = [&](ListView&, ListItem& item) { item.SetCaption(value); };
    objects.OnPaint = [&](ListView& l) { crear.SetEnabled(l.Count() < 2); };
    fix.OnClick = [&](Button&) {
        consistent = true;
        value = "42";
        objects.AddItem("nuevo");
    };
    // The first then step runs after the paint done on show, so one tree paint has been counted.
    driver.then([&](Form&) {
        EXPECT_EQ(tree.TopNodes()[0]->ImageIndex(), 2); // painted when shown
        EXPECT_EQ(treePaints, 1);
    });
    // Arreglar changes the data. The paint after the click updates both image indexes and
    // captions, and OnPaint disables Crear now that the list has two rows.
    driver.click("Arreglar").then([&](Form&) {
        EXPECT_EQ(tree.TopNodes()[0]->Children()[0]->ImageIndex(), 1);
        EXPECT_EQ(objects.Item(0).Caption(), "42");
        EXPECT_FALSE(crear.Enabled());
    });
    driver.click("Cerrar");
    form.ShowModal();
    EXPECT_EQ(treePaints, 2); // shown, after "Arreglar"; the click that closes the form paints nothing
    EXPECT_TRUE(driver.refusals().empty());
}

} // namespace
} // namespace orvex::toolkit

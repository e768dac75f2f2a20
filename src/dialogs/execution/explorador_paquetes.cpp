/*
 * Builds a package chooser over a host repository: llenar walks the packages of the repository's
 * first model into the tree, and each node carries its host package id in Data. "Nuevo" adds an
 * unnamed child under the selected node and starts editing it in place. However that edit ends, it
 * lands in terminarEdicion, which either creates the host package or removes the unnamed node.
 * editando and idPadre_ carry the state from the start of the edit to its end, and OK is enabled
 * only while a node is selected.
 */
#include "dialogs/execution/explorador_paquetes.hpp"

#include "messages/resource_strings.hpp"

#include <set>
#include <utility>
#include <vector>

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;

namespace {

constexpr int kImagenPaquete = 0;

// Collects, in collection order, the children that answer to the package interface; a package with
// no collection gives an empty list.
std::vector<ea::PackagePtr> paquetesDe(ea::IDualPackage& paquete) {
    std::vector<ea::PackagePtr> hijos;
    if (ea::CollectionPtr paquetes = paquete.Packages()) {
        const std::int32_t n = paquetes->Count();
        for (std::int32_t i = 0; i < n; ++i)
            if (auto hijo = com::queryInterface<ea::IDualPackage>(paquetes->GetAt(i))) hijos.push_back(hijo);
    }
    return hijos;
}

} // namespace

TfrmPackageExplorer::TfrmPackageExplorer(ea::IDualRepository& repositorio)
    : Form({}, "TfrmPackageExplorer"), tvPackages(Add<toolkit::TreeView>("tvPackages")),
      OK(Add<toolkit::Button>("OK", "")), Cancel(Add<toolkit::Button>("Cancel", "")),
      Nuevo(Add<toolkit::Button>("Nuevo", "")), Repositorio(&repositorio) {
    leerTextos();
    tvPackages.SetReadOnly(true);
    OK.SetDefault(true);
    // Pressing OK closes the form with Ok unless its click handler first sets the modal result
    // back to None.
    OK.SetModalResult(toolkit::ModalResult::Ok);
    Cancel.SetCancel(true);
    Cancel.SetModalResult(toolkit::ModalResult::Cancel);
    SetKeyPreview(true);

    tvPackages.OnChange = [this](toolkit::TreeView&, toolkit::TreeNode*) { refrescarOK(); };
    OK.OnClick = [this](toolkit::Button&) {
        if (editando && tvPackages.IsEditing()) {
            // The first press ends the typing of the new name; the chooser stays open.
            SetModalResult(toolkit::ModalResult::None);
            tvPackages.EndEdit(true);
        }
    };
    Nuevo.OnClick = [this](toolkit::Button&) {
        toolkit::TreeNode* padre = tvPackages.Selected();
        if (!padre || editando) return;
        // The parent's id is saved now because the new node takes over the edit; idDe gives 0 when
        // the parent's Data holds no int32.
        idPadre_ = idDe(*padre);
        tvPackages.SetReadOnly(false);
        Nuevo.SetEnabled(false);
        // The unnamed node carries id 0 until terminarEdicion stores the real package id.
        toolkit::TreeNode& nuevo = padre->AddChild("", std::int32_t{0});
        nuevo.SetImageIndex(kImagenPaquete);
        nuevo.MakeVisible();
        editando = true;
        tvPackages.SetFocus();
        tvPackages.BeginEdit(nuevo);
    };
    tvPackages.OnEdited = [this](toolkit::TreeView&, toolkit::TreeNode& nodo, std::string& texto) {
        terminarEdicion(nodo, texto);
    };
    // A cancelled edit passes an empty name, which terminarEdicion treats as dropping the new
    // node.
    tvPackages.OnCancelEdit = [this](toolkit::TreeView&, toolkit::TreeNode& nodo) {
        terminarEdicion(nodo, "");
    };
    // Enter and Escape end the typing of a new name and never close the chooser; otherwise they press
    // OK and Cancel.
    OnKeyDown = [this](toolkit::Form& f, toolkit::KeyCode& key) {
        if (key == toolkit::KeyCode::Tab) {
            f.SelectNext();
        } else if (key == toolkit::KeyCode::Enter || key == toolkit::KeyCode::Escape) {
            // Enter accepts and Escape discards the name being typed.
            if (editando && tvPackages.IsEditing())
                tvPackages.EndEdit(key == toolkit::KeyCode::Enter);
            else if (key == toolkit::KeyCode::Enter && OK.IsEnabledInContext())
                OK.Click();
            else if (key == toolkit::KeyCode::Escape)
                Cancel.Click();
        } else {
            // Other keys return here unconsumed, so they reach the focused control.
            return;
        }
        // Handled keys are cleared so the focused control does not act on them as well.
        key = toolkit::KeyCode::None;
    };
    llenar();
    refrescarOK();
}

std::int32_t TfrmPackageExplorer::idDe(const toolkit::TreeNode& nodo) {
    const auto* id = std::any_cast<std::int32_t>(&nodo.Data);
    return id ? *id : 0;
}

void TfrmPackageExplorer::llenar() {
    // The tree is rebuilt from scratch; it stays empty when there are no models or the first model
    // is not a package.
    tvPackages.Clear();
    ea::CollectionPtr modelos = Repositorio->Models();
    if (!modelos || modelos->Count() == 0) return;
    auto raiz = com::queryInterface<ea::IDualPackage>(modelos->GetAt(0));
    if (!raiz) return;
    // Package ids read from the file may form cycles: every package is shown once.
    std::set<std::int32_t> vistos{raiz->PackageID()};
    std::vector<std::pair<ea::PackagePtr, toolkit::TreeNode*>> pendientes;
    for (const auto& hijo : paquetesDe(*raiz))
        pendientes.emplace_back(hijo, nullptr);
    // Breadth of each level kept in collection order: a node's children are added when it is taken.
    for (std::size_t i = 0; i < pendientes.size(); ++i) {
        // The entry is copied because adding to pendientes below may reallocate the vector, and a
        // reference into it would then dangle.
        auto [paquete, padre] = pendientes[i];
        // A package whose id is already placed is skipped with its whole subtree, since children
        // are queued only when a node is added. For example, take root 1 with children 2 and 3,
        // where 3 also lists 2: 2 is shown at the top level, and the second 2 under 3 is dropped.
        if (!vistos.insert(paquete->PackageID()).second) continue;
        toolkit::TreeNode& nodo = padre ? padre->AddChild(paquete->Name(), paquete->PackageID())
                                        : tvPackages.AddTop(paquete->Name(), paquete->PackageID());
        nodo.SetImageIndex(kImagenPaquete);
        for (const auto& hijo : paquetesDe(*paquete))
            pendientes.emplace_back(hijo, &nodo);
    }
}

// Non-empty text creates the package under idPadre_ in the host, saves it, refreshes the parent's
// collection, stores the new id on the node and selects that node; empty text deletes the unnamed
// node. Either way the tree goes back to read-only and Nuevo is enabled again.
void TfrmPackageExplorer::terminarEdicion(toolkit::TreeNode& nodo, const std::string& texto) {
    if (!texto.empty()) {
        ea::PackagePtr padre = Repositorio->GetPackageByID(idPadre_);
        auto nuevo = com::queryInterface<ea::IDualPackage>(padre->Packages()->AddNew(texto, ""));
        nuevo->Update();
        padre->Packages()->Refresh();
        nodo.Data = nuevo->PackageID();
        tvPackages.SetSelected(&nodo);
    } else {
        tvPackages.DeleteNode(nodo);
    }
    tvPackages.SetReadOnly(true);
    Nuevo.SetEnabled(true);
    editando = false;
    // Turns host UI updates on and batch append off, whichever way the edit ended.
    Repositorio->SetEnableUIUpdates(true);
    Repositorio->SetBatchAppend(false);
    refrescarOK();
}

void TfrmPackageExplorer::refrescarOK() {
    OK.SetEnabled(tvPackages.Selected() != nullptr);
}

void TfrmPackageExplorer::leerTextos() {
    SetCaption(resourceString(Recurso::TfrmPackageExplorer_Caption));
    OK.SetCaption(resourceString(Recurso::TfrmPackageExplorer_OK));
    Cancel.SetCaption(resourceString(Recurso::TfrmPackageExplorer_Cancel));
    Nuevo.SetCaption(resourceString(Recurso::TfrmPackageExplorer_Nuevo));
}

} // namespace orvex::dialogs

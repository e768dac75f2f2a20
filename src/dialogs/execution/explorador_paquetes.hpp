#pragma once
// The package chooser: the packages of the repository's first model as a tree; "Nuevo" adds a package
// under the selected one, its name typed in place.
#include "dialogs/model/textos_dialogo.hpp"
#include "interfaces/host.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/std_controls.hpp"
#include "platform/toolkit/tree_view.hpp"

#include <cstdint>

namespace orvex::dialogs {

class TfrmPackageExplorer : public toolkit::Form, public IConTextos {
public:
    explicit TfrmPackageExplorer(ea::IDualRepository& repositorio);

    // The host package id a node carries (0 for a node not created yet).
    static std::int32_t idDe(const toolkit::TreeNode& nodo);
    void leerTextos() override;

    toolkit::TreeView& tvPackages;
    toolkit::Button& OK;
    toolkit::Button& Cancel;
    toolkit::Button& Nuevo;

    ea::IDualRepository* Repositorio;
    bool editando = false;

private:
    void llenar();
    void terminarEdicion(toolkit::TreeNode& nodo, const std::string& texto);
    void refrescarOK();
    std::int32_t idPadre_ = 0;
};

} // namespace orvex::dialogs

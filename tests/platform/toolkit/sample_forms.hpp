#pragma once
// Small forms shaped like the system's dialogs, for the toolkit tests.
#include "platform/toolkit/std_controls.hpp"

#include <string>
#include <vector>

namespace orvex::toolkit::testforms {

// Like the compile dialog: a read-only path, a name that enables the default button, Cancelar, Ayuda.
class CompileLike : public Form {
public:
    CompileLike() : Form("Compilar Paquete", "TCompilar") {
        SetKeyPreview(false);
        Add<Label>("Paquete Raíz:");
        path = &Add<Edit>("PaqueteRaiz");
        path->SetReadOnly(true);
        path->SetTabStop(false);
        Add<Label>("Nombre Modelo:");
        name = &Add<Edit>("nombreModelo");
        compile = &Add<Button>("Compilar", "Compilar");
        compile->SetDefault(true);
        compile->SetEnabled(false);
        cancel = &Add<Button>("Cancelar", "Cancelar");
        cancel->SetCancel(true);
        help = &Add<Button>("Ayuda", "Ayuda");
        name->OnChange = [this](Edit& e) {
            ++changes;
            compile->SetEnabled(!e.Text().empty());
        };
        compile->OnClick = [this](Button&) {
            log.push_back("compilar " + name->Text());
            Close();
        };
        cancel->OnClick = [this](Button&) {
            log.push_back("cancelar");
            Hide();
            Close();
        };
        help->OnClick = [this](Button&) { log.push_back("ayuda"); };
    }
    Edit* path;
    Edit* name;
    Button* compile;
    Button* cancel;
    Button* help;
    int changes = 0;
    std::vector<std::string> log;
};

} // namespace orvex::toolkit::testforms

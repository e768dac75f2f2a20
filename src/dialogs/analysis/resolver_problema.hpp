#pragma once
// The problem dialog: the problems of one object of an open activity, the description of the selected one,
// the solutions that fit it and "Solucionar...", which opens the matching resolution dialog (or undoes the
// activity's last action) and then diagnoses the object again. Every change it causes is an action of the
// activity; the owner is told after each applied solution through cambioenacciones.
#include "analysis/diagnostico.hpp"
#include "dialogs/analysis/controlador_resolucion.hpp"
#include "dialogs/model/textos_dialogo.hpp"
#include "platform/toolkit/form.hpp"
#include "platform/toolkit/list_view.hpp"
#include "platform/toolkit/std_controls.hpp"

#include <functional>
#include <vector>

namespace orvex::dialogs {

inline constexpr const char* kAyudaResolverProblema = "DiagnosticodeInconsistencias.htm";

class TresolverProblema : public toolkit::Form, public IConTextos {
public:
    // Crear: builds the dialog and diagnoses the object.
    TresolverProblema(space::TObjeto* objeto, IControladorResolucion* interfazOrvex,
                      space::Tactividad* actividad);

    // Reuses the dialog for another object or activity and diagnoses again.
    void nocrear(space::TObjeto* objeto, space::Tactividad* actividad);
    // The diagnosis: the object field and the problem list.
    void MostrarDetalles();

    void leerTextos() override;

    toolkit::Label& lblObjeto;
    toolkit::Edit& txtObjeto;
    toolkit::GroupBox& grpInconsistencias;
    toolkit::ListView& Problemas;
    toolkit::Label& lblDescripcionInconsistencia;
    toolkit::Memo& DescripcionInconsistencia;
    toolkit::GroupBox& grpSolucion;
    toolkit::Label& lblSeleccionar;
    toolkit::ComboBox& Soluciones;
    toolkit::Button& Solucionar;
    toolkit::Label& lblDescripcionSolucion;
    toolkit::Memo& DescripcionSolucion;
    toolkit::Button& Cerrar;
    toolkit::Button& Ayuda;

    IControladorResolucion* InterfazOrvex;
    space::TObjeto* Objeto;
    space::Tactividad* actividad;
    // Called with this dialog after every applied solution.
    std::function<void(toolkit::Form&)> cambioenacciones;

private:
    void elegirProblema();
    void elegirSolucion();
    void aplicar();
    void enfocarPrimera();

    std::vector<analysis::Problema> problemas_;
};

} // namespace orvex::dialogs

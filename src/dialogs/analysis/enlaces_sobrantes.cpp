#include "dialogs/analysis/enlaces_sobrantes.hpp"

#include "addin/messages/resource_strings.hpp"
#include "addin/messages/tmensaje.hpp"
#include "analysis/diagnostico.hpp"

#include <any>

namespace orvex::dialogs {

using addin::Recurso;
using addin::resourceString;
using addin::TMensaje;

const model::Clase* claseLejana(const model::Asociacion& asociacion, const std::string& rol) {
    const analysis::Extremos e = analysis::ExtremosDe(asociacion, rol);
    return e.lejano != nullptr ? e.lejano->clase : nullptr;
}

std::string textoAsociacion(const space::TObjeto& objeto, const model::Asociacion& asociacion,
                            const std::string& rol) {
    const analysis::Extremos e = analysis::ExtremosDe(asociacion, rol);
    if (e.cercano == nullptr) return "";
    const std::string clase = objeto.MiClase != nullptr ? objeto.MiClase->Nombre : "";
    return TMensaje::MostrarAsociacion(objeto.Nombre, clase, e.cercano->EsNavegable, e.lejano->EsNavegable,
                                       e.cercano->Rol, e.lejano->Rol,
                                       e.lejano->clase != nullptr ? e.lejano->clase->Nombre : "");
}

Ttresenlacesobr::Ttresenlacesobr(space::TObjeto* objeto, model::Asociacion* asociacion,
                                 space::Tactividad* actividad, std::int32_t maximo,
                                 IControladorResolucion* controlador, const std::string& rol)
    : TDialogoResolucion("Ttresenlacesobr", actividad, controlador, kAyudaEnlacesSobrantes),
      lblAsociacion(Add<toolkit::Label>("")), Asociacion(Add<toolkit::Edit>("Asociacion")),
      lblEnlaces(Add<toolkit::Label>("")), Enlaces(Add<toolkit::ListView>("Enlaces")), Objeto(objeto),
      MAximo(maximo), LaAsociacion(asociacion), rolErroneo(rol) {
    lblAsociacion.SetName("lblAsociacion");
    lblEnlaces.SetName("lblEnlaces");
    soloLectura(Asociacion);
    Enlaces.SetCheckBoxes(true);
    Enlaces.SetRowSelect(true);
    Enlaces.AddColumn("", toolkit::ColumnKind::Check);
    Enlaces.AddColumn(resourceString(Recurso::Ttresenlacesobr_colObjetoClase));
    agregarBotones();
    leerTextos();
    Resolver->SetEnabled(false);
    txtTipoInconsistencia.SetTextQuietly(TMensaje::InconsistenciaEnlaceSobrante());
    txtTipoSolucion.SetTextQuietly(TMensaje::EliminarEnlace());
    if (Objeto == nullptr || LaAsociacion == nullptr) return;
    txtObjeto.SetTextQuietly(analysis::ObjetoEnResolucion(*Objeto));
    const model::Clase* lejana = claseLejana(*LaAsociacion, rol);
    txtDescripcion.SetTextQuietly(TMensaje::solucionEliminarEnlaceSobrante(
        MAximo, LaAsociacion->Nombre, Objeto->Nombre, lejana != nullptr ? lejana->Nombre : ""));
    Asociacion.SetTextQuietly(textoAsociacion(*Objeto, *LaAsociacion, rol));
    for (const analysis::EnlaceSobrante& fila : analysis::EnlacesConRol(*Objeto, *LaAsociacion, rol))
        Enlaces.AddItem("", {analysis::ObjetoEnResolucion(*fila.otro)}, fila.enlace);
    // Every change of a check mark is counted at once, from the mouse or the keyboard.
    Enlaces.OnItemChecked = [this](toolkit::ListView&, toolkit::ListItem&) { recontar(); };
    Enlaces.OnClick = [this](toolkit::ListView&) { recontar(); };
}

void Ttresenlacesobr::recontar() {
    const int marcadas = Enlaces.CheckedCount();
    Resolver->SetEnabled(marcadas >= 1 && marcadas <= MAximo);
}

void Ttresenlacesobr::resolver() {
    if (actividad_ == nullptr) return;
    for (toolkit::ListItem* fila : Enlaces.Items())
        if (fila->Checked())
            actividad_->AgregarEliminacionEnlace(std::any_cast<space::TinstanciaRelacion*>(fila->Data));
}

void Ttresenlacesobr::leerTextosPropios() {
    SetCaption(resourceString(Recurso::Ttresenlacesobr_Caption));
    lblAsociacion.SetCaption(resourceString(Recurso::Ttresenlacesobr_lblAsociacion));
    lblEnlaces.SetCaption(resourceString(Recurso::Ttresenlacesobr_lblEnlaces));
}

} // namespace orvex::dialogs

/*
 * Lets the user pick one origin object and one destination object for an association-class
 * instance. Each list is filled with the non-abstract objects of the classes that can play its
 * role. A check or a row selection clears the other checks in that list and re-evaluates Aceptar,
 * which needs both picks and no existing link between them through the association. Aceptar copies
 * the picks into Origen and Destino before closing with Ok; on cancel both stay null. Unlike the
 * resolution dialogs, this form keeps no activity mark and records nothing itself.
 */
#include "dialogs/analysis/escoger_objetos.hpp"

#include "analysis/diagnostico.hpp"
#include "analysis/resolucion.hpp"
#include "dialogs/analysis/dialogo_resolucion.hpp"
#include "dialogs/model/teclado.hpp"
#include "messages/resource_strings.hpp"

#include <any>

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;

namespace {

// Returns the object of the first checked row, or null when none is checked. Rows must carry a
// TObjeto* as their data.
space::TObjeto* marcado(const toolkit::ListView& lista) {
    for (toolkit::ListItem* fila : lista.Items())
        if (fila->Checked()) return std::any_cast<space::TObjeto*>(fila->Data);
    return nullptr;
}

} // namespace

// All buttons are created here, after the lists, so they come last in tab order.
TEscogerObjetos::TEscogerObjetos(space::EspacioObjetos* espacio, model::Asociacion* asociacion,
                                 const std::string& rolOrigen, const std::string& rolDestino,
                                 IControladorResolucion* controlador, const std::string& claseAsociativa)
    : Form({}, "TEscogerObjetos"), lblClaseAsociativa(Add<toolkit::Label>("")),
      ClaseAsociativa(Add<toolkit::Edit>("ClaseAsociativa")), lblOrigen(Add<toolkit::Label>("")),
      ListaOrigen(Add<toolkit::ListView>("ListaOrigen")), lblDestino(Add<toolkit::Label>("")),
      ListaDestino(Add<toolkit::ListView>("ListaDestino")), Aceptar(Add<toolkit::Button>("Aceptar", "")),
      Cancelar(Add<toolkit::Button>("Cancelar", "")), Ayuda(Add<toolkit::Button>("Ayuda", "")),
      LaAsociacion(asociacion), Espacio(espacio), rolorigen(rolOrigen), roldestino(rolDestino),
      InterfazOrvex(controlador) {
    lblClaseAsociativa.SetName("lblClaseAsociativa");
    lblOrigen.SetName("lblOrigen");
    lblDestino.SetName("lblDestino");
    soloLectura(ClaseAsociativa);
    ClaseAsociativa.SetTextQuietly(claseAsociativa);
    // Both lists get the same columns (check, Id, Objeto:Clase) and the same single-choice
    // handlers.
    for (toolkit::ListView* lista : {&ListaOrigen, &ListaDestino}) {
        lista->SetCheckBoxes(true);
        lista->SetRowSelect(true);
        lista->AddColumn("", toolkit::ColumnKind::Check);
        lista->AddColumn(resourceString(Recurso::TEscogerObjetos_colId));
        lista->AddColumn(resourceString(Recurso::TEscogerObjetos_colObjetoClase));
        lista->OnItemChecked = [this](toolkit::ListView& l, toolkit::ListItem& fila) { unoSolo(l, fila); };
        // Selecting a row clears the checks of the other rows but leaves the selected row's own
        // check as it is.
        lista->OnSelectItem = [this](toolkit::ListView& l, toolkit::ListItem* fila, bool seleccionada) {
            if (seleccionada && fila != nullptr) unoSolo(l, *fila);
        };
    }
    // Filled after the handlers are set, with the same rules for both roles.
    llenar(ListaOrigen, rolorigen);
    llenar(ListaDestino, roldestino);
    Aceptar.SetDefault(true);
    Aceptar.SetEnabled(false);
    Cancelar.SetCancel(true);
    Cancelar.SetModalResult(toolkit::ModalResult::Cancel);
    // The picks are read when the button is clicked, not kept up to date, so Origen and Destino
    // change only on Aceptar.
    Aceptar.OnClick = [this](toolkit::Button&) {
        Origen = marcado(ListaOrigen);
        Destino = marcado(ListaDestino);
        SetModalResult(toolkit::ModalResult::Ok);
    };
    Ayuda.OnClick = [this](toolkit::Button&) {
        if (InterfazOrvex != nullptr) InterfazOrvex->MostrarAyuda(kAyudaEscogerObjetos);
    };
    instalarTeclado(*this, Aceptar, Cancelar);
    leerTextos();
}

// With no space or association nothing is added, so Aceptar can never be enabled.
void TEscogerObjetos::llenar(toolkit::ListView& lista, const std::string& rol) {
    if (Espacio == nullptr || LaAsociacion == nullptr) return;
    for (model::Clase* clase : analysis::ClasesParaRol(*Espacio, *LaAsociacion, rol)) {
        if (clase->EsAbstracta) continue;
        // The row data is the TObjeto* that marcado casts back; the second column shows IdNodo as
        // decimal text.
        for (space::TObjeto* objeto : Espacio->BuscarObjetosPorClase(clase))
            lista.AddItem("", {std::to_string(objeto->IdNodo), analysis::ObjetoEnResolucion(*objeto)},
                          objeto);
    }
}

// Keeps at most one checked row per list. The changed row keeps whatever state it has, so
// unchecking it leaves the list with none.
void TEscogerObjetos::unoSolo(toolkit::ListView& lista, toolkit::ListItem& cambiada) {
    for (toolkit::ListItem* fila : lista.Items())
        if (fila != &cambiada) fila->SetChecked(false);
    habilitar();
}

// Aceptar needs a pick in each list. It then stays enabled only when estanrelacionados finds no
// link between them for this association's connector in the destination role.
void TEscogerObjetos::habilitar() {
    space::TObjeto* origen = marcado(ListaOrigen);
    space::TObjeto* destino = marcado(ListaDestino);
    bool habilitado = origen != nullptr && destino != nullptr;
    if (habilitado && Espacio != nullptr && LaAsociacion != nullptr)
        habilitado =
            Espacio->estanrelacionados(origen, destino, LaAsociacion->Id_Conector, roldestino) == nullptr;
    Aceptar.SetEnabled(habilitado);
}

void TEscogerObjetos::leerTextos() {
    SetCaption(resourceString(Recurso::TEscogerObjetos_Caption));
    lblClaseAsociativa.SetCaption(resourceString(Recurso::TEscogerObjetos_lblClaseAsociativa));
    lblOrigen.SetCaption(resourceString(Recurso::TEscogerObjetos_lblOrigen));
    lblDestino.SetCaption(resourceString(Recurso::TEscogerObjetos_lblDestino));
    Aceptar.SetCaption(resourceString(Recurso::TEscogerObjetos_Aceptar));
    Cancelar.SetCaption(resourceString(Recurso::TEscogerObjetos_Cancelar));
    Ayuda.SetCaption(resourceString(Recurso::TEscogerObjetos_Ayuda));
}

} // namespace orvex::dialogs

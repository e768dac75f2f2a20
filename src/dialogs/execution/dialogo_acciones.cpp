/*
 * Shows an activity's log: a tree whose root stands for the activity and whose branches are its
 * actions, each consequence under its cause, the objects touched by the selected node, and the
 * selected action's type, state and parameters. MostrarAcciones rebuilds all of it and is run
 * again after an undo, after each diagnosis and after every solution the problem dialog reports
 * through ReciveCambio. Diagnosticar opens, or reuses, a TresolverProblema on a selected
 * inconsistent object. Actualizar hands the activity to the controller to commit; Cancelar and any
 * other close abandon it. Tree nodes and list rows hold raw pointers to the activity's actions and
 * objects, which destruir drops from the tree.
 */
#include "dialogs/execution/dialogo_acciones.hpp"

#include "dialogs/model/teclado.hpp"
#include "messages/resource_strings.hpp"
#include "messages/tmensaje.hpp"
#include "space/actividad.hpp"

#include <algorithm>

namespace orvex::dialogs {

using messages::Recurso;
using messages::resourceString;
using messages::TMensaje;

namespace {

// Icons of the action tree and of the two lists.
enum : int {
    // Image indexes for the tree: a consistent or inconsistent action, and an activity that can or
    // cannot be committed.
    kAccionConsistente = 1,
    kAccionInconsistente = 2,
    kActividadActualizable = 4,
    kActividadAbierta = 5,
};
enum : int {
    // Image indexes for the object and parameter lists; parameter rows use two of them, a role and
    // a kind.
    kIcoObjeto = 0,
    kIcoAsociacion = 1,
    kIcoObjetoInconsistente = 2,
    kIcoObjetoConsistente = 3,
    kIcoCreado = 4,
    kIcoParametro = 5,
    kIcoAtributo = 6,
    kIcoClase = 7,
    kIcoEnlace = 8,
    kIcoClaseAsociativa = 9,
};

// These helpers give "" for null input, so rows can still be built when an object or its class is
// missing.
std::string clase(const space::TObjeto* o) {
    return o && o->MiClase ? o->MiClase->Nombre : "";
}
std::string nombre(const space::TObjeto* o) {
    return o ? o->Nombre : "";
}
std::string id(const space::TObjeto* o) {
    return o ? std::to_string(o->IdNodo) : "";
}

std::string textoEnlace(const space::TinstanciaRelacion* e) {
    if (!e) return "";
    // For example, a link from a:Persona to b:Empresa reads "a:Persona - b:Empresa".
    return nombre(e->Origen) + ":" + clase(e->Origen) + " - " + nombre(e->Destino) + ":" + clase(e->Destino);
}

space::TAccion* accionDe(const toolkit::TreeNode* nodo) {
    if (!nodo) return nullptr;
    // The root node holds the Tactividad*, not a TAccion*, so the cast fails there and null comes
    // back.
    const auto* a = std::any_cast<space::TAccion*>(&nodo->Data);
    return a ? *a : nullptr;
}

} // namespace

TDialogoAcciones::TDialogoAcciones(IControladorEjecucion& controlador, space::Tactividad& actividad)
    : Form({}, "TDialogoAcciones"), lblAcciones(Add<toolkit::Label>("")),
      Acciones(Add<toolkit::TreeView>("Acciones")), lblObjetosAfectados(Add<toolkit::Label>("")),
      ObjetosAfectados(Add<toolkit::ListView>("ObjetosAfectados")),
      DeshacerUltima(Add<toolkit::Button>("DeshacerUltima", "")),
      Diagnosticar(Add<toolkit::Button>("Diagnosticar", "")),
      grpDetalles(Add<toolkit::GroupBox>("grpDetalles", "")), lblTipo(grpDetalles.Add<toolkit::Label>("")),
      Tipo(grpDetalles.Add<toolkit::Edit>("Tipo")), lblEstado(grpDetalles.Add<toolkit::Label>("")),
      Estado(grpDetalles.Add<toolkit::Edit>("Estado")), lblParametros(grpDetalles.Add<toolkit::Label>("")),
      Parametros(grpDetalles.Add<toolkit::ListView>("Parametros")),
      Actualizar(Add<toolkit::Button>("Actualizar", "")), Cancelar(Add<toolkit::Button>("Cancelar", "")),
      Ayuda(Add<toolkit::Button>("Ayuda", "")), Actividad(&actividad), InterfazOrvex(&controlador) {
    leerTextos();
    lblAcciones.SetName("lblAcciones");
    lblObjetosAfectados.SetName("lblObjetosAfectados");
    lblTipo.SetName("lblTipo");
    lblEstado.SetName("lblEstado");
    lblParametros.SetName("lblParametros");
    Acciones.SetReadOnly(true);
    ObjetosAfectados.AddColumn("", toolkit::ColumnKind::Icon);
    ObjetosAfectados.AddColumn(resourceString(Recurso::TDialogoAcciones_colId));
    ObjetosAfectados.AddColumn(resourceString(Recurso::TDialogoAcciones_colObjetoClase));
    ObjetosAfectados.SetRowSelect(true);
    ObjetosAfectados.SetReadOnly(true);
    Parametros.AddColumn("", toolkit::ColumnKind::Icon);
    Parametros.AddColumn("", toolkit::ColumnKind::Icon);
    Parametros.AddColumn(resourceString(Recurso::TDialogoAcciones_colParamId));
    Parametros.AddColumn(resourceString(Recurso::TDialogoAcciones_colParamTipo));
    Parametros.AddColumn(resourceString(Recurso::TDialogoAcciones_colParamNombre));
    Parametros.SetReadOnly(true);
    Tipo.SetReadOnly(true);
    Estado.SetReadOnly(true);
    // Undo, diagnosis and commit start disabled; MostrarAcciones and the selection handlers enable
    // them as the activity allows.
    DeshacerUltima.SetEnabled(false);
    Diagnosticar.SetEnabled(false);
    Actualizar.SetDefault(true);
    Actualizar.SetEnabled(false);
    // The Ok result is how OnClose tells "Actualizar" from every other way of closing.
    Actualizar.SetModalResult(toolkit::ModalResult::Ok);
    Cancelar.SetCancel(true);
    Cancelar.SetModalResult(toolkit::ModalResult::Cancel);

    Acciones.OnChange = [this](toolkit::TreeView&, toolkit::TreeNode* nodo) { nodoElegido(nodo); };
    // Icons are worked out again at each draw by verifying, so they follow changes made since the
    // last rebuild.
    Acciones.OnDrawNode = [this](toolkit::TreeView&, toolkit::TreeNode& nodo) {
        if (&nodo == NodoActividad)
            nodo.SetImageIndex(Actividad->Estado == space::ActividadActualizable ? kActividadActualizable
                                                                                 : kActividadAbierta);
        else if (space::TAccion* a = accionDe(&nodo))
            nodo.SetImageIndex(a->Verificar() ? kAccionConsistente : kAccionInconsistente);
    };
    ObjetosAfectados.OnDrawItem = [](toolkit::ListView&, toolkit::ListItem& fila) {
        if (const auto* o = std::any_cast<space::TObjeto*>(&fila.Data); o && *o)
            fila.SetImageIndex((*o)->esConsistente() ? kIcoObjetoConsistente : kIcoObjetoInconsistente);
    };
    ObjetosAfectados.OnSelectItem = [this](toolkit::ListView&, toolkit::ListItem*, bool) {
        // Diagnosis is offered only for a selected object that fails its consistency test.
        Diagnosticar.SetEnabled(objetoADiagnosticar() != nullptr);
    };
    Diagnosticar.OnClick = [this](toolkit::Button&) { diagnosticar(); };
    DeshacerUltima.OnClick = [this](toolkit::Button&) {
        // After undoing, the tree is rebuilt and the undo button disabled even when actions
        // remain; it comes back only when an action node is selected and the activity's last
        // action can be undone.
        Actividad->DeshacerUltimaAccion();
        MostrarAcciones();
        Actividad->Verificar();
        DeshacerUltima.SetEnabled(false);
    };
    Actualizar.OnClick = [this](toolkit::Button&) { InterfazOrvex->ConfirmarActividad(*Actividad); };
    Cancelar.OnClick = [this](toolkit::Button&) { Actividad->Abortar(); };
    OnClose = [this](toolkit::Form&, toolkit::CloseAction&) {
        // Any way of closing other than "Actualizar" abandons the activity.
        if (GetModalResult() != toolkit::ModalResult::Ok && !Actividad->acciones.empty())
            Actividad->Abortar();
    };
    Ayuda.OnClick = [this](toolkit::Button&) { InterfazOrvex->MostrarAyuda(kAyudaAcciones); };
    instalarTeclado(*this, Actualizar, Cancelar);

    // Selecting the root at start lists the objects touched by every action.
    MostrarAcciones();
    Acciones.SetSelected(NodoActividad);
    nodoElegido(NodoActividad);
}

// Each action kind has its own title; a kind not listed here gets an empty title.
std::string TDialogoAcciones::tituloAccion(const space::TAccion& accion) {
    if (dynamic_cast<const space::TcreacionEnlace*>(&accion)) return TMensaje::TipoAccionCreacionEnlace();
    if (dynamic_cast<const space::TCreacionObjeto*>(&accion)) return TMensaje::TipoAccionCreacionObjeto();
    if (dynamic_cast<const space::TeliminacionEnlace*>(&accion))
        return TMensaje::TipoAccionEliminacionEnlace();
    if (dynamic_cast<const space::TeliminarObjeto*>(&accion)) return TMensaje::TipoAccionEliminacionObjeto();
    if (dynamic_cast<const space::TinstanciacionClaseAsociativa*>(&accion))
        return TMensaje::TipoAccionCreacionObjAsociativo();
    if (dynamic_cast<const space::TeliminacionInstanciaAsociativa*>(&accion))
        return TMensaje::TipoAccionEliminacionObjAsociativo();
    if (dynamic_cast<const space::TModificacionPropiedad*>(&accion))
        return TMensaje::TipoAccionModificacionAtributo();
    return "";
}

void TDialogoAcciones::MostrarAcciones() {
    Acciones.Clear();
    // The root's data is the activity, which accionDe and OnDrawNode use to tell it apart from
    // action nodes.
    NodoActividad = &Acciones.AddTop(resourceString(Recurso::TDialogoAcciones_RaizActividad), Actividad);
    ObjetosAfectados.Clear();
    limpiarDetalles();
    Diagnosticar.SetEnabled(false);
    int nodos = 0;
    // Consequences are shown under their cause; an explicit stack, as the chains can be long.
    for (const auto& accion : Actividad->acciones) {
        // Only actions without a cause start a branch; consequences are reached through their
        // cause and are never added twice from the flat list.
        if (!accion || accion->Causa != nullptr) continue;
        std::vector<std::pair<space::TAccion*, toolkit::TreeNode*>> pendientes{{accion.get(), NodoActividad}};
        while (!pendientes.empty()) {
            auto [a, padre] = pendientes.back();
            pendientes.pop_back();
            toolkit::TreeNode& nodo = padre->AddChild(tituloAccion(*a), a);
            ++nodos;
            // Consequences are pushed in reverse, so they pop in their own order. For example, A
            // with consequences B and C, and B with D: C and B are pushed, B goes under A and
            // pushes D, D goes under B, then C goes under A.
            for (auto it = a->Consecuencias.rbegin(); it != a->Consecuencias.rend(); ++it)
                pendientes.emplace_back(*it, &nodo);
        }
    }
    // One verification of the whole activity decides both the root icon and whether "Actualizar"
    // is enabled.
    const bool actualizable = Actividad->Verificar();
    NodoActividad->SetImageIndex(actualizable ? kActividadActualizable : kActividadAbierta);
    Actualizar.SetEnabled(actualizable);
    // nodos counts every action node, consequences included; any of them enables undo.
    DeshacerUltima.SetEnabled(nodos > 0);
    NodoActividad->SetExpanded(true);
}

void TDialogoAcciones::limpiarDetalles() {
    Tipo.SetTextQuietly("");
    Estado.SetTextQuietly("");
    Parametros.Clear();
}

void TDialogoAcciones::nodoElegido(toolkit::TreeNode* nodo) {
    ObjetosAfectados.Clear();
    if (!nodo) return;
    if (nodo == NodoActividad) {
        // For the root, the list collects the objects of every action without repeats, and the
        // details filled by the last detalle call are then cleared, as the root is not an action.
        for (const auto& accion : Actividad->acciones)
            if (accion) detalle(*accion);
        limpiarDetalles();
        return;
    }
    space::TAccion* accion = accionDe(nodo);
    if (!accion) return;
    detalle(*accion);
    // The chosen action becomes the activity's current one; undo follows the activity's last
    // action, not the one chosen.
    Actividad->Actual = accion;
    DeshacerUltima.SetEnabled(Actividad->Ultima != nullptr && Actividad->Ultima->esdeshacible);
}

void TDialogoAcciones::detalle(space::TAccion& accion) {
    for (space::TObjeto* objeto : accion.ObjetosAfectados) {
        const auto filas = ObjetosAfectados.Items();
        // Objects are matched by pointer against the rows already listed, so an object touched by
        // several actions appears once; the search runs over all rows for each object.
        const bool esta = std::any_of(filas.begin(), filas.end(), [&](const toolkit::ListItem* f) {
            const auto* o = std::any_cast<space::TObjeto*>(&f->Data);
            return o && *o == objeto;
        });
        if (esta || !objeto) continue;
        toolkit::ListItem& fila = ObjetosAfectados.AddItem(
            "", {std::to_string(objeto->IdNodo), objeto->Nombre + ": " + clase(objeto)}, objeto);
        fila.SetImageIndex(objeto->esConsistente() ? kIcoObjetoConsistente : kIcoObjetoInconsistente);
    }
    // The details always show the action passed in, so on repeated calls the last one wins.
    Tipo.SetTextQuietly(tituloAccion(accion));
    Estado.SetTextQuietly(resourceString(accion.Verificar() ? Recurso::TDialogoAcciones_Consistente
                                                            : Recurso::TDialogoAcciones_Inconsistente));
    parametros(accion);
}

void TDialogoAcciones::parametros(space::TAccion& accion) {
    Parametros.Clear();
    // Each row carries the role icon (parameter or created) in the first column and the kind icon
    // in the second.
    auto fila = [this](int icono, int icono2, const std::string& ident, const std::string& tipo,
                       const std::string& texto) {
        toolkit::ListItem& f = Parametros.AddItem("", {"", ident, tipo, texto});
        f.SetImageIndex(icono);
        f.SubItemImages = {icono2};
    };
    const std::string rObjeto = resourceString(Recurso::TDialogoAcciones_ParamObjeto);
    const std::string rEnlace = resourceString(Recurso::TDialogoAcciones_ParamEnlace);
    if (auto* a = dynamic_cast<space::TcreacionEnlace*>(&accion)) {
        const space::TinstanciaRelacion* e = a->EnLace;
        const space::TObjeto* o = e ? e->Origen : nullptr;
        const space::TObjeto* d = e ? e->Destino : nullptr;
        fila(kIcoParametro, kIcoObjeto, id(o), rObjeto, nombre(o));
        fila(kIcoParametro, kIcoObjeto, id(d), rObjeto, nombre(d));
        std::string asociacion;
        // The association text names the classes at both ends of the link's relation, and stays
        // empty when the relation has no ends.
        if (e && e->MiRelacion && e->MiRelacion->tieneTerminos())
            asociacion = (e->MiRelacion->Origen->clase ? e->MiRelacion->Origen->clase->Nombre : "") + " - " +
                         (e->MiRelacion->Destino->clase ? e->MiRelacion->Destino->clase->Nombre : "");
        fila(kIcoParametro, kIcoAsociacion, "", resourceString(Recurso::TDialogoAcciones_ParamAsociacion),
             asociacion);
        fila(kIcoCreado, kIcoEnlace, "", rEnlace, textoEnlace(e));
    } else if (auto* c = dynamic_cast<space::TCreacionObjeto*>(&accion)) {
        fila(kIcoParametro, kIcoClase, "", resourceString(Recurso::TDialogoAcciones_ParamClase),
             clase(c->ObjetoCreado));
        fila(kIcoCreado, kIcoObjeto, id(c->ObjetoCreado), rObjeto, nombre(c->ObjetoCreado));
    } else if (auto* el = dynamic_cast<space::TeliminacionEnlace*>(&accion)) {
        fila(kIcoParametro, kIcoEnlace, "", rEnlace, textoEnlace(el->Enlace));
    } else if (auto* eo = dynamic_cast<space::TeliminarObjeto*>(&accion)) {
        fila(kIcoParametro, kIcoObjeto, id(eo->ObjetoEliminado), rObjeto, nombre(eo->ObjetoEliminado));
    } else if (auto* ia = dynamic_cast<space::TinstanciacionClaseAsociativa*>(&accion)) {
        fila(kIcoParametro, kIcoObjeto, id(ia->Origen), rObjeto, nombre(ia->Origen));
        fila(kIcoParametro, kIcoObjeto, id(ia->Destino), rObjeto, nombre(ia->Destino));
        fila(kIcoParametro, kIcoClaseAsociativa, "",
             resourceString(Recurso::TDialogoAcciones_ParamClaseAsociativa), clase(ia->Objeto));
        fila(kIcoCreado, kIcoObjeto, id(ia->Objeto),
             resourceString(Recurso::TDialogoAcciones_ParamInstanciaAsociativa), nombre(ia->Objeto));
    } else if (auto* eia = dynamic_cast<space::TeliminacionInstanciaAsociativa*>(&accion)) {
        fila(kIcoParametro, kIcoObjeto, id(eia->Objeto), rObjeto, nombre(eia->Objeto));
        fila(kIcoParametro, kIcoEnlace, "", rEnlace,
             textoEnlace(eia->Objeto ? eia->Objeto->RelacionAsociativa : nullptr));
    } else if (auto* m = dynamic_cast<space::TModificacionPropiedad*>(&accion)) {
        fila(kIcoParametro, kIcoObjeto, id(m->Objeto), rObjeto, nombre(m->Objeto));
        const model::Propiedad* p = m->Propiedad ? m->Propiedad->miPropiedad : nullptr;
        fila(kIcoParametro, kIcoAtributo, "", resourceString(Recurso::TDialogoAcciones_ParamAtributo),
             p ? p->Nombre : "");
        // The row's type column shows the enumeration's name for an enum attribute and the basic
        // type otherwise; the new value goes in the text column.
        std::string tipo = p ? (p->EsEnum && p->Enum ? p->Enum->Nombre : p->Tipo) : "";
        fila(kIcoParametro, kIcoAtributo, "", tipo, m->ValorModificado);
    }
}

void TDialogoAcciones::ReciveCambio(toolkit::Form&) {
    // Each solution applied in the problem dialog may add or undo actions, so the whole tree is
    // rebuilt.
    MostrarAcciones();
}

void TDialogoAcciones::destruir() {
    // The activity stays with the command that made it; the tree no longer refers to its actions.
    Acciones.Clear();
    NodoActividad = nullptr;
    // The problem dialog is released too, so the next diagnosis builds a new one.
    DialogoResolucion.reset();
}

space::TObjeto* TDialogoAcciones::objetoADiagnosticar() const {
    const toolkit::ListItem* fila = ObjetosAfectados.Selected();
    // Null comes back when no row is selected, the row has no object, or the object is consistent.
    const auto* objeto = fila ? std::any_cast<space::TObjeto*>(&fila->Data) : nullptr;
    if (!objeto || !*objeto) return nullptr;
    try {
        return (*objeto)->esConsistente() ? nullptr : *objeto;
    } catch (...) {
        return nullptr; // a failing consistency test leaves nothing to diagnose
    }
}

void TDialogoAcciones::diagnosticar() {
    space::TObjeto* objeto = objetoADiagnosticar();
    if (!objeto) return;
    // One problem dialog is kept and reused through nocrear; the change callback is set again
    // before each showing.
    if (DialogoResolucion)
        DialogoResolucion->nocrear(objeto, Actividad);
    else
        DialogoResolucion = std::make_unique<TresolverProblema>(objeto, InterfazOrvex, Actividad);
    DialogoResolucion->cambioenacciones = [this](toolkit::Form& sender) { ReciveCambio(sender); };
    DialogoResolucion->ShowModal();
    // The tree is rebuilt once more after the modal dialog closes, which also clears the object
    // list and disables Diagnosticar until a new selection.
    MostrarAcciones();
}

void TDialogoAcciones::leerTextos() {
    SetCaption(resourceString(Recurso::TDialogoAcciones_Caption));
    lblAcciones.SetCaption(resourceString(Recurso::TDialogoAcciones_lblAcciones));
    lblObjetosAfectados.SetCaption(resourceString(Recurso::TDialogoAcciones_lblObjetosAfectados));
    DeshacerUltima.SetCaption(resourceString(Recurso::TDialogoAcciones_DeshacerUltima));
    Diagnosticar.SetCaption(resourceString(Recurso::TDialogoAcciones_Diagnosticar));
    grpDetalles.SetCaption(resourceString(Recurso::TDialogoAcciones_grpDetalles));
    lblTipo.SetCaption(resourceString(Recurso::TDialogoAcciones_lblTipo));
    lblEstado.SetCaption(resourceString(Recurso::TDialogoAcciones_lblEstado));
    lblParametros.SetCaption(resourceString(Recurso::TDialogoAcciones_lblParametros));
    Actualizar.SetCaption(resourceString(Recurso::TDialogoAcciones_Actualizar));
    Cancelar.SetCaption(resourceString(Recurso::TDialogoAcciones_Cancelar));
    Ayuda.SetCaption(resourceString(Recurso::TDialogoAcciones_Ayuda));
}

} // namespace orvex::dialogs

// The commands that change the running object space: instantiate a class, link two objects, delete an
// object or a link. Each one records one root action in a new activity, verifies it, and commits it with
// the diagram mirror or opens the activity log.
#include "addin/controller/orvex.hpp"
#include "addin/menus/operacion.hpp"
#include "dialogs/execution/dialogo_acciones.hpp"
#include "execution/alcance.hpp"
#include "execution/selectores.hpp"
#include "model/modelo.hpp"
#include "space/actividad.hpp"
#include "space/espacio_objetos.hpp"

namespace orvex::addin {

namespace {

// Id of the model's root package node, or 0 when there is no model or no root package;
// NuevaRelacion passes it to BuscarPorId as the root to search under.
std::int32_t raizDe(const model::ModeloDeClases* m) {
    return m && m->PaqueteRaiz ? m->PaqueteRaiz->IdNodo : 0;
}

// The running space of the executing model, or none.
space::EspacioObjetos* espacioEnEjecucion(const SelectionContext& contexto) {
    return contexto.objModeloEnEjecucion ? contexto.objModeloEnEjecucion->EspacioActivo : nullptr;
}

// Whether an object of class clase can play the end of class fin (it is that class or a descendant).
bool esUn(const model::Clase* clase, const model::Clase* fin) {
    return model::Asociacion::Buscaridclaseorigen(fin, clase);
}

} // namespace

// Mirrors the whole running space onto its active diagram. It passes no model, which resolves to
// the executing one, and no scope, so nothing is filtered. Objects go first, then roles, then
// links, because a link is only created in the host once both its objects have host ids. Nothing
// happens without a running space or an active diagram.
void TOrvex::refrescoEstandar(bool abrirDiagrama) {
    space::EspacioObjetos* espacio = espacioEnEjecucion(context_);
    if (!espacio || !espacio->Diagramaactivo) return;
    const std::int32_t D = espacio->Diagramaactivo->IdNodo;
    CrearObjetosEnEA(nullptr, espacio, D, true, true, false);
    Mostraroles(nullptr, espacio);
    CrearRelacionesenEA(nullptr, espacio, abrirDiagrama, D, true, true);
}

// Mirrors one activity, in a fixed order. The scope is taken from the activity before Actualizar
// applies it. Then lines of deleted links are hidden and boxes of deleted objects removed. Then
// the activity is applied, and the changed objects, roles and links are written. The scope is then
// left recorded on the space.
void TOrvex::ConfirmarActividad(space::Tactividad& Actividad) {
    space::EspacioObjetos* espacio = Actividad.EjecutadaEn;
    if (!espacio || !espacio->Diagramaactivo) return;
    const std::int32_t D = espacio->Diagramaactivo->IdNodo;
    // Only what the activity changed is mirrored; the rest of the space is in the host already.
    const execution::Alcance alcance = execution::Alcance::deActividad(Actividad, *espacio);
    BorrarRelacionesEnDiagramaEa(espacio->Modelo, espacio, D, true, &alcance);
    BorrarObjetosEnDiagramaEa(espacio->Modelo, espacio, D, true, &alcance);
    Actividad.Actualizar();
    CrearObjetosEnEA(espacio->Modelo, espacio, D, true, true, false, &alcance);
    Mostraroles(espacio->Modelo, espacio, &alcance);
    CrearRelacionesenEA(espacio->Modelo, espacio, true, D, true, true, &alcance);
    alcance.recordar(*espacio);
}

// Takes ownership of the activity, and an activity with no actions is simply dropped. It commits
// only when Verificar passes and, if unaSolaAccion is set, exactly one action remains. Otherwise
// the log opens. The activity is destroyed when this returns, in both cases.
void TOrvex::verificarYConfirmar(std::unique_ptr<space::Tactividad> actividad, bool unaSolaAccion) {
    if (!actividad || actividad->acciones.empty()) return;
    if (actividad->Verificar() && (!unaSolaAccion || actividad->acciones.size() == 1))
        ConfirmarActividad(*actividad);
    else
        MostrarDialogoAcciones(actividad.get());
}

// The activity is only borrowed by the log. The inner block destroys the dialog before the final
// check. Any actions still listed afterwards are aborted, also when the dialog throws; in that
// case the exception is rethrown.
void TOrvex::MostrarDialogoAcciones(space::Tactividad* Actividad) {
    if (!Actividad) return;
    {
        dialogs::TDialogoAcciones dialogo(*this, *Actividad);
        try {
            dialogo.ShowModal();
        } catch (...) {
            // A log closed any other way abandons its activity.
            if (!Actividad->acciones.empty()) Actividad->Abortar();
            throw;
        }
        dialogo.destruir();
    }
    if (!Actividad->acciones.empty()) Actividad->Abortar();
}

// ---- Instantiation and linking -----------------------------------------------------------------------

void TOrvex::Instanciar(std::int32_t idClase) {
    // The parameterless overload reads the class id from the context, so the menu and callers with
    // an id share one path.
    context_.intIdClaseMenu = idClase;
    Instanciar();
}

void TOrvex::Instanciar() {
    // A class the operation is not enabled for creates nothing.
    if (!OperacionHabilidata(InstanciarClase, false, context_.intIdClaseMenu)) return;
    model::ModeloDeClases* modelo = context_.objModeloEnEjecucion;
    space::EspacioObjetos* espacio = espacioEnEjecucion(context_);
    model::Clase* clase = modelo ? modelo->buscarClase(context_.intIdClaseMenu) : nullptr;
    if (!espacio || !clase) return;
    std::unique_ptr<space::Tactividad> actividad = espacio->AgregarActividad();
    // An association class needs the two objects it links. Cancelling the choice returns early,
    // and the new activity is discarded with its unique_ptr.
    if (auto* asociativa = dynamic_cast<model::ClaseAsociativa*>(clase);
        asociativa && asociativa->HerenciaAsociacion) {
        model::Asociacion& asociacion = *asociativa->HerenciaAsociacion;
        std::optional<execution::ParDeObjetos> par =
            execution::escogerObjetos(*this, *espacio, *asociativa, asociacion);
        if (!par) return;
        actividad->AgregarCreacionObjetoAsociativo(asociativa, par->origen, par->rolOrigen, par->destino,
                                                   par->rolDestino);
    } else {
        actividad->AgregarCreacionObjeto(clase);
    }
    verificarYConfirmar(std::move(actividad), false);
}

// Decides which role the first object plays. Example: roles "padre" and "hijo" with strrol "hijo"
// give juegaOrigen false, so rolorigen is "hijo" and roldestino is "padre". When both roles are
// equal, as in a reflexive association, the first object's class decides instead.
void TOrvex::NuevaRelacion(std::int32_t IntidObjeto1, std::int32_t IntidObjeto2, std::int32_t IntidRelacion,
                           const std::string& strrol) {
    model::ModeloDeClases* modelo = context_.objModeloEnEjecucion;
    space::EspacioObjetos* espacio = espacioEnEjecucion(context_);
    if (!modelo || !espacio) return;
    model::Asociacion* asociacion = model::Asociacion::BuscarPorId(IntidRelacion, raizDe(modelo));
    space::TObjeto* origen = espacio->BuscarObjeto(IntidObjeto1);
    space::TObjeto* destino = espacio->BuscarObjeto(IntidObjeto2);
    // tieneTerminos guards the Origen and Destino ends, which are dereferenced just below.
    if (!asociacion || !asociacion->tieneTerminos() || !origen || !destino) return;
    const std::string& rolO = asociacion->Origen->Rol;
    const std::string& rolD = asociacion->Destino->Rol;
    bool juegaOrigen = false;
    if (rolO != rolD) {
        if (strrol == rolO)
            juegaOrigen = true;
        else if (strrol == rolD)
            juegaOrigen = false;
        else
            return; // a role the association does not have links nothing
    } else {
        juegaOrigen = esUn(origen->MiClase, asociacion->Origen->clase);
    }
    const std::string rolorigen = juegaOrigen ? rolO : rolD;
    const std::string roldestino = juegaOrigen ? rolD : rolO;
    std::unique_ptr<space::Tactividad> actividad = espacio->AgregarActividad();
    // A single association class is used directly; with several, the user picks one, and no pick
    // cancels the link.
    if (asociacion->esclaseAsociativa) {
        model::ClaseAsociativa* clase = nullptr;
        if (asociacion->miclaseAsociativa.size() == 1)
            clase = asociacion->miclaseAsociativa.front();
        else
            clase = execution::escogerClaseAsociativa(*asociacion);
        if (!clase) return;
        actividad->AgregarCreacionObjetoAsociativo(clase, origen, rolorigen, destino, roldestino);
    } else {
        actividad->AgregarCreacionEnlace(origen, rolorigen, destino, roldestino, asociacion);
    }
    verificarYConfirmar(std::move(actividad), false);
}

// ---- Deletion ----------------------------------------------------------------------------------------

namespace {

// The root action deleting an object: an association-class instance goes with its link.
void registrarEliminacion(space::Tactividad& actividad, space::TObjeto* objeto) {
    if (objeto->EsInstanciaAsociativa)
        actividad.AgregarEliminacionObjetoAsociativo(objeto);
    else
        actividad.AgregarEliminacionObjeto(objeto);
}

} // namespace

void TOrvex::EliminarObjeto() {
    space::EspacioObjetos* espacio = espacioEnEjecucion(context_);
    space::TObjeto* objeto = espacio ? espacio->BuscarObjeto(context_.intIdObjetoMenu) : nullptr;
    // Only a created object that is not yet removed from the diagrams can be deleted.
    if (!objeto || objeto->Estado != space::ObjetoCreado || objeto->Eseliminado) return;
    std::unique_ptr<space::Tactividad> actividad = espacio->AgregarActividad();
    registrarEliminacion(*actividad, objeto);
    // True demands that verification leave exactly one action; anything else goes to the log for
    // review.
    verificarYConfirmar(std::move(actividad), true);
}

// The context id here is a host element id, and 0 means nothing is selected.
void TOrvex::EliminarObjetoPorEA() {
    space::EspacioObjetos* espacio = espacioEnEjecucion(context_);
    if (!espacio || context_.intIdObjetoMenu == 0) return;
    space::TObjeto* objeto = espacio->BuscarObjetoporIdEA(context_.intIdObjetoMenu);
    if (!objeto || objeto->Estado != space::ObjetoCreado || objeto->Eseliminado) return;
    std::unique_ptr<space::Tactividad> actividad = espacio->AgregarActividad();
    registrarEliminacion(*actividad, objeto);
    verificarYConfirmar(std::move(actividad), true);
}

void TOrvex::EliminarInstanciaRelacion() {
    space::EspacioObjetos* espacio = espacioEnEjecucion(context_);
    space::TinstanciaRelacion* enlace = espacio ? espacio->BuscarRelacion(context_.intIdEnlaceMenu) : nullptr;
    // A link already deleted (a second click on a stale entry) is left alone.
    if (!enlace || enlace->estado != space::EnlaceCreado) return;
    std::unique_ptr<space::Tactividad> actividad = espacio->AgregarActividad();
    // A link carrying an association-class instance is deleted through that instance, so the
    // object and its link go together; any other link is deleted alone.
    if (enlace->MiRelacion && enlace->MiRelacion->esclaseAsociativa && enlace->ParcheAsociativo &&
        enlace->ParcheAsociativo->objetoAsociativo)
        actividad->AgregarEliminacionObjetoAsociativo(enlace->ParcheAsociativo->objetoAsociativo);
    else
        actividad->AgregarEliminacionEnlace(enlace);
    verificarYConfirmar(std::move(actividad), false);
}

} // namespace orvex::addin

/*
 * Answers whether an operation is enabled by dispatching each TipoOperacion through one switch.
 * Most rules look up a compiled model by its root package id with ModeloDeClases::BuscarporRaiz,
 * or use the running model held in the SelectionContext, and test its EstadoModelo or a named
 * object space. The longer rules (deleting an object or a link, instantiating a class, linking two
 * objects) live in helpers in the anonymous namespace and return false at the first missing piece.
 * The link rule is the only one that writes to the context.
 */
#include "addin/menus/operacion.hpp"

#include "model/modelo.hpp"
#include "model/records.hpp"
#include "space/espacio_objetos.hpp"

namespace orvex::addin {

namespace {

using model::ModeloDeClases;
using space::EspacioObjetos;

// Returns 0 when there is no model or it has no root package.
std::int32_t raizDe(const ModeloDeClases* m) {
    return m && m->PaqueteRaiz ? m->PaqueteRaiz->IdNodo : 0;
}

// Allowed only when a model is running, it has an active space, and that space holds an object
// with this host id that is not marked deleted.
bool eliminacionObjeto(const SelectionContext& g, std::int32_t IdNodo) {
    ModeloDeClases* enEjecucion = g.objModeloEnEjecucion;
    if (!enEjecucion || !enEjecucion->EspacioActivo) return false;
    space::TObjeto* objeto = enEjecucion->EspacioActivo->BuscarObjetoporIdEA(IdNodo);
    return objeto && !objeto->Eseliminado;
}

// Goes from the context's connector id, to the repository's connector, to its two endpoint objects
// in the active space, to the link between them for that connector. Any miss answers false and
// leaves intIdEnlaceMenu untouched.
bool eliminacionEnlace(SelectionContext& g, ea::IDualRepository* repositorio) {
    if (g.intIdENlaceEA == 0 || !g.objModeloEnEjecucion || !repositorio) return false;
    EspacioObjetos* activo = g.objModeloEnEjecucion->EspacioActivo;
    if (!activo) return false;
    ea::ConnectorPtr conector = repositorio->GetConnectorByID(g.intIdENlaceEA);
    if (!conector) return false;
    space::TObjeto* cliente = activo->BuscarObjetoporIdEA(conector->ClientID());
    space::TObjeto* proveedor = activo->BuscarObjetoporIdEA(conector->SupplierID());
    if (!cliente || !proveedor) return false;
    space::TinstanciaRelacion* enlace =
        activo->estanrelacionadosporEA(cliente, proveedor, conector->ConnectorID());
    if (!enlace) return false;
    // The link's number in the running space is stored so that the delete-link command knows which
    // link to act on.
    g.intIdEnlaceMenu = enlace->IdOrvex;
    return true;
}

bool instanciarClase(const SelectionContext& g, bool ESpaqueteNodo, std::int32_t IdNodo) {
    ModeloDeClases* enEjecucion = g.objModeloEnEjecucion;
    if (!enEjecucion) return false;
    const std::int32_t raiz = raizDe(enEjecucion);
    // The menu's package must lie under the running model's root, so instantiation is offered only
    // inside the running model.
    if (!model::Paquete::BuscarPorId(g.intIdModeloMenu, raiz)) return false;
    if (enEjecucion->EstadoModelo != model::Ejecutandose || ESpaqueteNodo) return false;
    // Looked up directly: a miss here is an ordinary answer, not a message to the user.
    model::Clase* clase = nullptr;
    // The loop does not stop at a match, so if several classes share IdNodo, the last one is used.
    for (const auto& c : enEjecucion->Clases)
        if (c->IdNodo == IdNodo) clase = c.get();
    // Abstract classes cannot be instantiated.
    if (!clase || clase->EsAbstracta) return false;
    return enEjecucion->EspacioActivo != nullptr;
}

bool enlazarObjetos(const SelectionContext& g, bool ESpaqueteNodo, std::int32_t IdNodo,
                    const std::string& nombreNodo, std::int32_t idnodo2, std::int32_t Idrelacion,
                    const std::string& Espacio) {
    if (ESpaqueteNodo) return false;
    // The model is found by the menu's root package and must be running, and the named space must
    // be running too.
    ModeloDeClases* modelo = ModeloDeClases::BuscarporRaiz(g.intIdModeloMenu);
    if (!modelo || modelo->EstadoModelo != model::Ejecutandose) return false;
    EspacioObjetos* espacio = modelo->BuscarEspacioNombre(Espacio);
    if (!espacio || !espacio->EstaEjecutandose) return false;
    ModeloDeClases* enEjecucion = g.objModeloEnEjecucion;
    if (!enEjecucion) return false;
    // The association is looked up under the running model's root and needs both terms, because
    // its two ends are dereferenced below.
    model::Asociacion* asociacion = model::Asociacion::BuscarPorId(Idrelacion, raizDe(enEjecucion));
    if (!asociacion || !asociacion->tieneTerminos()) return false;
    // When the association has associative classes, at least one of them must be concrete. An
    // association without any skips this test.
    if (!asociacion->miclaseAsociativa.empty()) {
        bool algunaConcreta = false;
        for (const model::ClaseAsociativa* c : asociacion->miclaseAsociativa)
            algunaConcreta = algunaConcreta || !c->EsAbstracta;
        if (!algunaConcreta) return false;
    }
    EspacioObjetos* activo = enEjecucion->EspacioActivo;
    if (!activo) return false;
    space::TObjeto* origen = activo->BuscarObjeto(IdNodo);
    space::TObjeto* destino = activo->BuscarObjeto(idnodo2);
    if (!origen || !destino) return false;
    // A link already present for this association and role is refused. Note that the destination
    // object is passed first.
    if (activo->estanrelacionados(destino, origen, Idrelacion, nombreNodo)) return false;
    const model::TerminoAsociacion& extOrigen = *asociacion->Origen;
    const model::TerminoAsociacion& extDestino = *asociacion->Destino;
    // Accepted when the origin object fits the origin end and the destination fits the destination
    // end, or when both fit the opposite ends. Each fit is as answered by Buscaridclaseorigen.
    if (model::Asociacion::Buscaridclaseorigen(extOrigen.clase, origen->MiClase)) {
        if (!model::Asociacion::Buscaridclaseorigen(extDestino.clase, destino->MiClase)) return false;
    } else if (!model::Asociacion::Buscaridclaseorigen(extDestino.clase, origen->MiClase) ||
               !model::Asociacion::Buscaridclaseorigen(extOrigen.clase, destino->MiClase)) {
        return false;
    }
    // On a composition end, a link is refused when Comprobarautocontencion answers true. If both
    // ends share the role name, both blocks run.
    if (nombreNodo == extOrigen.Rol) {
        if (extOrigen.EsComposicion && destino->Comprobarautocontencion(origen, asociacion)) return false;
        if (extDestino.EsComposicion && origen->Comprobarautocontencion(destino, asociacion)) return false;
    }
    if (nombreNodo == extDestino.Rol) {
        if (extDestino.EsComposicion && destino->Comprobarautocontencion(origen, asociacion)) return false;
        if (extOrigen.EsComposicion && origen->Comprobarautocontencion(destino, asociacion)) return false;
    }
    return true;
}

} // namespace

bool OperacionHabilidata(SelectionContext& g, ea::IDualRepository* repositorio, TipoOperacion Operacion,
                         bool ESpaqueteNodo, std::int32_t IdNodo, const std::string& nombreNodo,
                         std::int32_t idnodo2, std::int32_t Idrelacion, const std::string& Espacio) {
    ModeloDeClases* modelo = nullptr;
    switch (Operacion) {
    case EliminaCIONObjeto:
        return eliminacionObjeto(g, IdNodo);
    case eLIMINACIONeNLACE:
        return eliminacionEnlace(g, repositorio);
    case COMPILACION:
        // Compilation is offered only for a package that is not yet a compiled model's root.
        return ESpaqueteNodo && ModeloDeClases::BuscarporRaiz(IdNodo) == nullptr;
    case RECOMPILACION:
    // Recompiling and deleting share one rule: the package is a compiled model that is not
    // running.
    case eliminar:
        if (!ESpaqueteNodo) return false;
        modelo = ModeloDeClases::BuscarporRaiz(IdNodo);
        return modelo && modelo->EstadoModelo != model::Ejecutandose;
    case ComenzarEJECUCION:
        // Starting is refused while any model runs, and for a model in error.
        if (!ESpaqueteNodo || g.objModeloEnEjecucion) return false;
        modelo = ModeloDeClases::BuscarporRaiz(IdNodo);
        return modelo && modelo->EstadoModelo != model::EnError;
    case FINALIZAREJECUCION:
        // Stopping applies only to the root package of the model that is running.
        return ESpaqueteNodo && g.objModeloEnEjecucion && raizDe(g.objModeloEnEjecucion) == IdNodo;
    case vaciar: {
        modelo = ModeloDeClases::BuscarporRaiz(IdNodo);
        if (!modelo) modelo = g.objModeloEnEjecucion;
        EspacioObjetos* espacio = modelo ? modelo->BuscarEspacioNombre(nombreNodo) : nullptr;
        // Emptying finds the space in the model rooted at IdNodo, or else in the running model.
        // The space must not be running.
        return espacio && !espacio->EstaEjecutandose;
    }
    case Borrarespacio: {
        modelo = ModeloDeClases::BuscarporRaiz(IdNodo);
        EspacioObjetos* espacio = modelo ? modelo->BuscarEspacioNombre(nombreNodo) : nullptr;
        // Deleting a space is refused for the model's active space.
        return espacio && espacio != modelo->EspacioActivo;
    }
    case InstanciarClase:
        return instanciarClase(g, ESpaqueteNodo, IdNodo);
    case enlasarObjetos:
        return enlazarObjetos(g, ESpaqueteNodo, IdNodo, nombreNodo, idnodo2, Idrelacion, Espacio);
    case DOC_GENERACION:
    // Documentation needs EstadoModelo to be exactly PendienteEjecucion.
    case DOC_VALIDACION:
        if (!ESpaqueteNodo) return false;
        modelo = ModeloDeClases::BuscarporRaiz(IdNodo);
        return modelo && modelo->EstadoModelo == model::PendienteEjecucion;
    case AsacarFoto: {
        // Finds the space by name in the model rooted at IdNodo. Otherwise it uses the running
        // model's active space, but only if that space's root package is named nombreNodo. A
        // snapshot needs the space to be running.
        modelo = ModeloDeClases::BuscarporRaiz(IdNodo);
        EspacioObjetos* espacio = nullptr;
        if (modelo) {
            espacio = modelo->BuscarEspacioNombre(nombreNodo);
        } else if (g.objModeloEnEjecucion && g.objModeloEnEjecucion->EspacioActivo) {
            EspacioObjetos* activo = g.objModeloEnEjecucion->EspacioActivo;
            if (activo->PaqueteRaiz && activo->PaqueteRaiz->Nombre == nombreNodo) espacio = activo;
        }
        return espacio && espacio->EstaEjecutandose;
    }
    }
    // Reached only by a value outside the enum's cases.
    return false;
}

} // namespace orvex::addin

/*
 * Receives the panel's events as a dispatch object with no type information. Invoke puts the
 * parameters in declaration order and passes them to ReciveEvento. ReciveEvento switches on the
 * DispID, copies ids and names into the controller's SelectionContext where a command reads them,
 * and then runs the controller's command. Drag events go through DragOver, which asks the
 * controller's OperacionHabilidata whether the drop is allowed. The controller pointer is not
 * owned and is cleared by soltarControlador. After that, events answer DISP_E_MEMBERNOTFOUND and
 * drops answer false.
 */
#include "addin/panel/event_sink.hpp"

#include "addin/controller/orvex.hpp"
#include "addin/menus/operacion.hpp"
#include "interfaces/panel.hpp"
#include "platform/com/error_info.hpp"

#include <algorithm>

namespace orvex::addin {

namespace {

// A parameter the event did not carry reads as empty (0, "", false), as an unchecked slot would.
const com::Variant& p(const std::vector<com::Variant>& P, std::size_t k) {
    // A single static empty variant is returned by reference, so the reference stays valid. With
    // three parameters, p(P, 5) reads this empty value.
    static const com::Variant vacio;
    return k < P.size() ? P[k] : vacio;
}

} // namespace

com::HRESULT TEventSink::QueryInterface(const com::Guid& iid, std::shared_ptr<com::IUnknown>& out) {
    // All three interfaces are answered by this same object.
    if (iid == com::IID_IUnknown || iid == com::IID_IDispatch || iid == panel::DIID_IobjetoEventosEvents) {
        out = shared_from_this();
        return com::S_OK;
    }
    // On failure, out is cleared so that the caller is never left holding an earlier pointer.
    out.reset();
    return com::E_NOINTERFACE;
}

com::HRESULT TEventSink::GetTypeInfoCount(unsigned& count) {
    count = 0;
    return com::S_OK;
}

com::HRESULT TEventSink::GetIDsOfNames(const std::string& name, com::DispId& id) {
    (void)name;
    // Name lookup is not supported: the id is set to -1 and E_NOTIMPL is returned.
    id = -1;
    return com::E_NOTIMPL;
}

com::HRESULT TEventSink::Invoke(com::DispId id, const com::DispParams& params, com::Variant* result,
                                com::ExcepInfo* excep) {
    (void)result;
    // A command that fails reaches the panel as a dispatch exception with its text, never as a C++
    // exception across the component boundary.
    try {
        // Building the parameters also happens inside the try, so any std::exception it throws
        // becomes a dispatch exception as well.
        return ReciveEvento(id, ConstruyeParametros(params));
    } catch (const std::exception& e) {
        // The exception record is filled only when the caller supplied one. The error info is set
        // in every case.
        if (excep) {
            excep->source = "Orvex_Addin.Orvex";
            excep->description = e.what();
            excep->scode = com::E_UNEXPECTED;
        }
        com::setErrorInfo({e.what(), "Orvex_Addin.Orvex"});
        return com::DISP_E_EXCEPTION;
    }
}

std::vector<com::Variant> TEventSink::ConstruyeParametros(const com::DispParams& params) {
    return params.inDeclarationOrder();
}

com::HRESULT TEventSink::ReciveEvento(com::DispId DispID, const std::vector<com::Variant>& P) {
    TOrvex* c = objControladorOrvex;
    if (!c) return com::DISP_E_MEMBERNOTFOUND;
    // The value returned by activar() is kept alive until the function returns, across whichever
    // command runs.
    auto activo = c->activar();
    SelectionContext& g = c->context();
    switch (DispID) {
    case kEvtSinUso:
        return com::S_OK;

    case kEvtAbrirEjecucion:
        // The context is written before the command runs, because commands read their target from
        // it.
        g.intIdModeloMenu = p(P, 0).asInt();
        c->Ejecutar(false);
        return com::S_OK;
    case kEvtInstanciar:
        // This event carries the class id in P0 and the model id in P1, the reverse of the order
        // used by kEvtAbrirEjecucion.
        g.intIdModeloMenu = p(P, 1).asInt();
        c->Instanciar(p(P, 0).asInt());
        return com::S_OK;
    case kEvtIniciarEspacio:
        g.strNombreEspacioMenu = p(P, 0).asString();
        g.intIdModeloMenu = p(P, 1).asInt();
        c->IniciarEjecucion();
        // Only kEvtSinUso, kEvtAbrirEjecucion and kEvtInstanciar answer S_OK. Every other handled
        // event answers DISP_E_MEMBERNOTFOUND after its command has run.
        return com::DISP_E_MEMBERNOTFOUND;
    case kEvtNuevaRelacion:
        c->NuevaRelacion(p(P, 0).asInt(), p(P, 1).asInt(), p(P, 2).asInt(), p(P, 3).asString());
        return com::DISP_E_MEMBERNOTFOUND;

    case kEvtRecompilar:
        g.intIdModeloMenu = p(P, 0).asInt();
        c->ReCompilar();
        return com::DISP_E_MEMBERNOTFOUND;
    case kEvtMenuClase:
        c->MenuClase(p(P, 0).asInt(), p(P, 1).asString(), p(P, 2).asInt(), p(P, 3).asInt(), p(P, 4).asInt());
        return com::DISP_E_MEMBERNOTFOUND;
    case kEvtMenuEspacio:
        c->MenuEspacio(p(P, 0).asString(), p(P, 1).asInt(), p(P, 2).asInt(), p(P, 3).asInt());
        return com::DISP_E_MEMBERNOTFOUND;
    case kEvtMenuModelo:
        c->MenuModelo(p(P, 0).asInt(), p(P, 1).asString(), p(P, 2).asInt(), p(P, 3).asInt());
        return com::DISP_E_MEMBERNOTFOUND;
    case kEvtMenuObjeto:
        // The model id (P5) is not used.
        c->MenuObjeto(p(P, 0).asInt(), p(P, 1).asString(), p(P, 2).asInt(), p(P, 3).asInt(),
                      p(P, 4).asString());
        return com::DISP_E_MEMBERNOTFOUND;
    case kEvtPanelCerrado:
        c->TerminarPAnel();
        return com::DISP_E_MEMBERNOTFOUND;
    case kEvtMostrarEspacios:
        c->MostrarEspacios(p(P, 0).asString(), p(P, 1).asString());
        return com::DISP_E_MEMBERNOTFOUND;
    case kEvtMenuEnlace:
        c->MenuEnlace(p(P, 0).asInt(), p(P, 1).asInt(), p(P, 2).asInt(), p(P, 3).asInt(), p(P, 4).asInt(),
                      p(P, 5).asString(), p(P, 6).asInt(), p(P, 7).asString());
        return com::DISP_E_MEMBERNOTFOUND;
    case kEvtArrastre: {
        // The model id from P8 is stored before the check, because the instantiate and link rules
        // read intIdModeloMenu. P3 is not passed on.
        g.intIdModeloMenu = p(P, 8).asInt();
        const bool admite = DragOver(p(P, 0).asString(), p(P, 1).asInt(), p(P, 2).asString(), p(P, 4).asInt(),
                                     p(P, 5).asString(), p(P, 7).asInt(), p(P, 9).asString());
        // The answer goes into the by-reference P6, not into the event's result.
        p(P, 6).setBoolRef(admite);
        return com::DISP_E_MEMBERNOTFOUND;
    }
    case kEvtUbicarMensaje:
        // Note the order: P1 is passed as the first argument and P0 as the second.
        c->ubicarEnelArbol(p(P, 1).asInt(), p(P, 0).asInt());
        return com::DISP_E_MEMBERNOTFOUND;
    case kEvtAyuda:
        c->MostrarAyuda("mensajesdecompilación.htm");
        return com::DISP_E_MEMBERNOTFOUND;
    default:
        return com::DISP_E_MEMBERNOTFOUND;
    }
}

bool TEventSink::DragOver(const std::string& tipoNoDoArrastrado, std::int32_t IdNodoArrastrado,
                          const std::string& NombreNodoArrastrado, std::int32_t idnodoreceptor,
                          const std::string& nombrenodoreceptor, std::int32_t IdNodoPadre,
                          const std::string& NombreEspacio) {
    TOrvex* c = objControladorOrvex;
    if (!c) return false;
    // Dragging "Modelo" asks whether execution can start, "Clase" whether the class can be
    // instantiated, and "Objeto" whether a link can be made. Any other type, compared
    // case-sensitively, is refused.
    if (tipoNoDoArrastrado == "Modelo")
        return c->OperacionHabilidata(ComenzarEJECUCION, true, IdNodoArrastrado);
    if (tipoNoDoArrastrado == "Clase")
        return c->OperacionHabilidata(InstanciarClase, false, IdNodoArrastrado);
    if (tipoNoDoArrastrado == "Objeto") {
        // An object dropped on a role node: the role is the receiving node's name (the dragged node's name
        // is the object's own), so that a link already made in that role is refused.
        (void)NombreNodoArrastrado;
        // The parent node's id is passed as the second object and the receiving node's id as the
        // association id. For example, an object dropped on role node 7 under object node 12 is
        // checked as a link from the dragged object to object 12 through association 7.
        return c->OperacionHabilidata(enlasarObjetos, false, IdNodoArrastrado, nombrenodoreceptor,
                                      IdNodoPadre, idnodoreceptor, NombreEspacio);
    }
    return false;
}

} // namespace orvex::addin

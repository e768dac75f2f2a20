#pragma once
// TEventSink: receives the panel's events (raised by DispID through the communicator's connection point)
// and runs the controller's commands.
#include "platform/com/dispatch.hpp"
#include "platform/com/variant.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace orvex::addin {

class TOrvex;

// DispIDs of the panel's events.
enum DispIdEvento : com::DispId {
    kEvtSinUso = 1,
    kEvtAbrirEjecucion = 2,
    kEvtInstanciar = 3,
    kEvtIniciarEspacio = 4,
    kEvtRecompilar = 5,
    kEvtMenuClase = 7,
    kEvtMenuEspacio = 8,
    kEvtMenuModelo = 9,
    kEvtMenuObjeto = 10,
    kEvtPanelCerrado = 13,
    kEvtMostrarEspacios = 14,
    kEvtNuevaRelacion = 15,
    kEvtMenuEnlace = 18,
    kEvtArrastre = 19,
    kEvtUbicarMensaje = 20,
    kEvtAyuda = 21,
};

class TEventSink : public com::IDispatch {
public:
    explicit TEventSink(TOrvex* controlador) : objControladorOrvex(controlador) {}

    // IUnknown and IDispatch answer this object; the events interface answers its IDispatch.
    com::HRESULT QueryInterface(const com::Guid& iid, std::shared_ptr<com::IUnknown>& out) override;
    // No type information and no names: the panel calls by DispID.
    com::HRESULT GetTypeInfoCount(unsigned& count) override;
    com::HRESULT GetIDsOfNames(const std::string& name, com::DispId& id) override;
    com::HRESULT Invoke(com::DispId id, const com::DispParams& params, com::Variant* result,
                        com::ExcepInfo* excep) override;

    // The parameters in declaration order (com::DispParams::inDeclarationOrder).
    static std::vector<com::Variant> ConstruyeParametros(const com::DispParams& params);
    com::HRESULT ReciveEvento(com::DispId DispID, const std::vector<com::Variant>& P);

    // The drop check of a drag over the panel's tree (DispID 19).
    bool DragOver(const std::string& tipoNoDoArrastrado, std::int32_t IdNodoArrastrado,
                  const std::string& NombreNodoArrastrado, std::int32_t idnodoreceptor,
                  const std::string& nombrenodoreceptor, std::int32_t IdNodoPadre,
                  const std::string& NombreEspacio);

    // The controller stops talking to a sink it has disconnected.
    void soltarControlador() { objControladorOrvex = nullptr; }

    TOrvex* objControladorOrvex; // not counted
};

} // namespace orvex::addin

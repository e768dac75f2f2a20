// The panel reached from the add-in's process: the add-in's calls on a remote communicator, its models and
// spaces build the same panel (and the same journal) as calls on the communicator itself; the same model or
// space comes back as the same object; a failing panel call arrives as the same com::ComError; and the
// panel's events raised in the session reach the add-in's sink over the relay, by-reference answer included.
//
// Here the session is the relay's client (the test's thread) and the add-in its server, so that the session
// can raise events while nothing is being served.
#include "platform/com/class_factory.hpp"
#include "platform/com/error_info.hpp"
#include "platform/host_relay/loopback.hpp"
#include "platform/panel_relay/panel_relay.hpp"
#include "platform/panelctl/orvex_panel.hpp"

#include <gtest/gtest.h>

namespace orvex::panel_relay {
namespace {

using com::Variant;

// What the add-in does with the panel on a compile and a run, with what it saw written down.
std::vector<std::string> play(panel::IobjetoEventos& c) {
    std::vector<std::string> seen;
    c.borrarMensajes();
    c.CrearModelo("Tienda", "ENCOMPILACION", "Tienda", 12);
    auto modelo = c.BuscarModelo("Tienda", 12);
    seen.push_back(modelo ? "model found" : "no model");
    seen.push_back(c.BuscarModelo("Nadie", 99) ? "ghost found" : "no ghost");
    modelo->AgregarPaquete("Ventas", 13, 0);
    modelo->AgregarClase("Cliente", false, 20, 13, false);
    modelo->AgregarClase("Compra «año»", true, 21, 13, true);
    modelo->CambiarEstado("COMPILADO");
    c.nuevomensaje(panel::Info, "Modelo compilado: ñandú", "Tienda", 7, 12, panel::Ocompilacion, "CM0001");
    seen.push_back(c.BuscarModelo("Tienda", 12) == modelo ? "same model" : "another model");
    auto espacio = modelo->AgregarEspacio("Espacio1", 30, "Ejecucion", false);
    modelo->EjecutarEspacio(espacio);
    seen.push_back(modelo->espacioActivo() == espacio ? "same space running" : "another space running");
    espacio->AgregarObjeto("Cliente1", 1);
    espacio->AgregarObjeto("Cliente2", 2);
    espacio->AgregarRol(2, 40, "recomienda", "recomienda");
    espacio->AgregarEnlace(2, "Cliente1", 40, 1, "recomienda");
    if (auto entradas = com::queryInterface<panel::IEspacioEntradas>(espacio)) {
        entradas->QuitarEnlace(2, 40, 1, "recomienda");
        entradas->QuitarObjeto(1);
    } else {
        seen.push_back("no entries");
    }
    espacio->CambiarNombre("Espacio Uno");
    seen.push_back(modelo->BuscarEspacioPorNombre("Espacio Uno") == espacio ? "renamed found"
                                                                            : "renamed lost");
    espacio->detener();
    try {
        modelo->Modificar("Tienda2", true); // the test makes this one fail
        seen.push_back("no failure");
    } catch (const com::ComError& e) {
        seen.push_back("failed " + com::hresultToString(e.code()) + ": " + e.what());
    }
    modelo->EliminarEspacio(espacio);
    c.eliminarModelo(99);
    return seen;
}

// The add-in's event sink: what it heard, and its answer to a drag.
class Sink : public com::IDispatch {
public:
    com::HRESULT Invoke(com::DispId id, const com::DispParams& params, Variant* result,
                        com::ExcepInfo*) override {
        std::string line = std::to_string(id);
        for (const auto& a : params.inDeclarationOrder())
            line += " " + (a.isByRef() ? std::string("byref") : a.asString());
        heard.push_back(line);
        if (id == 19) params.argument(6)->setBoolRef(true);
        if (result) *result = Variant::fromInt(5);
        return com::S_OK;
    }
    std::vector<std::string> heard;
};

// The add-in's end, served by the relay: Play runs play() on the session's communicator and advises the sink.
class AddinEnd : public com::IDispatch {
public:
    host_relay::Server* server = nullptr;
    std::vector<std::string> seen;
    std::shared_ptr<Sink> sink = std::make_shared<Sink>();
    std::uint32_t cookie = 0;
    std::shared_ptr<com::IConnectionPoint> point;

    com::HRESULT Invoke(com::DispId id, const com::DispParams&, Variant*, com::ExcepInfo* excep) override {
        try {
            auto comunicador = remoteCommunicator(server->clientRoot());
            auto container = std::dynamic_pointer_cast<com::IConnectionPointContainer>(comunicador);
            if (id == 1) {
                seen = play(*comunicador);
                std::shared_ptr<com::IConnectionPoint> unknown;
                EXPECT_EQ(container->FindConnectionPoint(panel::IID_IobjetoEventos, unknown),
                          com::CONNECT_E_NOCONNECTION);
                EXPECT_EQ(container->FindConnectionPoint(panel::DIID_IobjetoEventosEvents, point), com::S_OK);
                return point->Advise(sink, cookie);
            }
            return point->Unadvise(cookie);
        } catch (const std::exception& e) {
            excep->description = e.what();
            return com::DISP_E_EXCEPTION;
        }
    }
};

std::shared_ptr<panelctl::objetoEventos> newCommunicator(com::ClassFactory& factory) {
    auto made =
        std::dynamic_pointer_cast<panelctl::objetoEventos>(factory.create(panel::CLSID_objetoEventos));
    made->journal().failCalls("Modificar", com::E_INVALIDARG, "el panel no deja renombrar");
    return made;
}

TEST(PanelRelayTest, TheAddinsCallsBuildTheSamePanelAndItsEventsComeBack) {
    com::ClassFactory factory;
    panelctl::PanelComponent component;
    component.registerIn(factory);

    auto direct = newCommunicator(factory);
    const std::vector<std::string> seenDirect = play(*direct);
    EXPECT_EQ(seenDirect.back(),
              "failed " + com::hresultToString(com::E_INVALIDARG) + ": el panel no deja renombrar");

    auto session = newCommunicator(factory);
    auto addin = std::make_shared<AddinEnd>();
    host_relay::LoopbackRelay relay(addin, expose(session));
    addin->server = &relay.server();
    com::ExcepInfo excep;
    ASSERT_EQ(relay.root()->Invoke(1, {}, nullptr, &excep), com::S_OK) << excep.description;
    EXPECT_EQ(addin->seen, seenDirect);
    EXPECT_EQ(session->journal().callTexts(), direct->journal().callTexts());
    EXPECT_EQ(session->snapshot().models.size(), direct->snapshot().models.size());
    ASSERT_EQ(session->messages().size(), 1u);
    EXPECT_EQ(session->messages()[0].text, "Modelo compilado: ñandú");

    // Events raised in the session reach the add-in's sink, with the drag's answer written back.
    ASSERT_EQ(session->connectionPoint().sinkCount(), 1u);
    EXPECT_EQ(session->events().openModel(12), com::S_OK);
    const panelctl::DragAnswer drag =
        session->events().dragOver("Objeto", 2, "Cliente2", "Rol", 40, "recomienda", 1, 12, "Espacio1");
    EXPECT_TRUE(drag.allowed);
    EXPECT_EQ(addin->sink->heard, (std::vector<std::string>{
                                      "2 12", "19 Objeto 2 Cliente2 Rol 40 recomienda byref 1 12 Espacio1"}));
    ASSERT_EQ(relay.root()->Invoke(2, {}, nullptr, &excep), com::S_OK) << excep.description;
    EXPECT_EQ(session->connectionPoint().sinkCount(), 0u);
    addin->point.reset();
    EXPECT_EQ(relay.finish(), "");
}

} // namespace
} // namespace orvex::panel_relay

// The session's side of the panel relay: each member of the table called on the panel's own objects.
#include "platform/com/error_info.hpp"
#include "platform/panel_relay/panel_relay.hpp"
#include "platform/panel_relay/same_wrapper.hpp"

namespace orvex::panel_relay {

namespace {

// The add-in's event sink, reached over the relay, as the connection point wants it: an IDispatch that
// answers the events interface.
class EventSink final : public com::IDispatch {
public:
    // Keeps the relay proxy of the add-in's sink; every event call is forwarded to it unchanged.
    explicit EventSink(std::shared_ptr<com::IDispatch> target) : target_(std::move(target)) {}
    com::HRESULT QueryInterface(const com::Guid& iid, std::shared_ptr<com::IUnknown>& out) override {
        // Answering the events interface with itself is what lets a connection point accept this
        // sink; any other interface goes to the base class.
        if (iid == panel::DIID_IobjetoEventosEvents) {
            out = shared_from_this();
            return com::S_OK;
        }
        return IDispatch::QueryInterface(iid, out);
    }
    com::HRESULT Invoke(com::DispId id, const com::DispParams& params, com::Variant* result,
                        com::ExcepInfo* excep) override {
        // Parameters, result and exception info pass through as they are, so the add-in sees the
        // same dispid and arguments that were fired.
        return target_->Invoke(id, params, result, excep);
    }

private:
    std::shared_ptr<com::IDispatch> target_;
};

// Presents one of the panel's objects to the relay as an IDispatch and turns each dispid into a
// typed call on whichever panel interface the target supports.
class Exposed final : public com::IDispatch {
public:
    // target() lets another Exposed's Invoke unwrap this target when it arrives as an argument.
    explicit Exposed(std::shared_ptr<com::IUnknown> target) : target_(std::move(target)) {}
    const std::shared_ptr<com::IUnknown>& target() const { return target_; }

    com::HRESULT Invoke(com::DispId id, const com::DispParams& params, com::Variant* result,
                        com::ExcepInfo* excep) override {
        // Arguments are read by position from this vector. Each helper returns a default (empty
        // text, 0, false or null) when the caller passed fewer arguments, so a short call runs
        // with defaults instead of failing.
        const std::vector<com::Variant> a = params.inDeclarationOrder();
        const auto text = [&](std::size_t k) { return k < a.size() ? a[k].asString() : std::string(); };
        const auto number = [&](std::size_t k) { return k < a.size() ? a[k].asInt() : 0; };
        const auto flag = [&](std::size_t k) { return k < a.size() && a[k].asBool(); };
        // Only an argument that is itself an Exposed, and whose target answers IEspacio, yields a
        // space; any other object, a peer's proxy for one, becomes null.
        const auto space = [&](std::size_t k) -> panel::EspacioPtr {
            auto* e = k < a.size() ? dynamic_cast<Exposed*>(a[k].asDispatch().get()) : nullptr;
            return e != nullptr ? com::queryInterface<panel::IEspacio>(e->target()) : nullptr;
        };
        com::Variant out;
        try {
            // The dispids are grouped in ranges, one per interface. The range picks the interface;
            // a target without it answers DISP_E_MEMBERNOTFOUND, and so does an id in a gap within
            // a range.
            if (id >= kNuevomensaje && id <= kUnadvise) {
                auto c = com::queryInterface<panel::IobjetoEventos>(target_);
                if (!c) return com::DISP_E_MEMBERNOTFOUND;
                switch (id) {
                case kNuevomensaje:
                    c->nuevomensaje(number(0), text(1), text(2), number(3), number(4), number(5), text(6));
                    break;
                case kCrearModelo:
                    c->CrearModelo(text(0), text(1), text(2), number(3));
                    break;
                case kBuscarModelo:
                    // Objects the panel returns are wrapped through expose before they go back
                    // over the relay.
                    out = com::Variant::fromDispatch(expose(c->BuscarModelo(text(0), number(1))));
                    break;
                case kBorrarMensajes:
                    c->borrarMensajes();
                    break;
                case kBorrarmodelos:
                    c->borrarmodelos();
                    break;
                case kEliminarModelo:
                    c->eliminarModelo(number(0));
                    break;
                case kAdvise:
                case kUnadvise: {
                    // Advise and Unadvise go through the target's connection point for the events
                    // interface, not through IobjetoEventos.
                    auto container = std::dynamic_pointer_cast<com::IConnectionPointContainer>(target_);
                    std::shared_ptr<com::IConnectionPoint> point;
                    const com::HRESULT found =
                        container ? container->FindConnectionPoint(panel::DIID_IobjetoEventosEvents, point)
                                  : com::E_NOINTERFACE;
                    // A failed lookup returns its own code; a successful lookup that yields no
                    // point is reported as E_FAIL.
                    if (com::Failed(found) || !point) return com::Failed(found) ? found : com::E_FAIL;
                    // The cookie handed out by Advise comes back as the first argument.
                    if (id == kUnadvise) return point->Unadvise(static_cast<std::uint32_t>(number(0)));
                    // A missing or null first argument passes a null sink to Advise, and Advise's
                    // result decides the outcome.
                    auto sink = a.empty() ? nullptr : a[0].asDispatch();
                    std::uint32_t cookie = 0;
                    const com::HRESULT hr =
                        point->Advise(sink ? std::make_shared<EventSink>(sink) : nullptr, cookie);
                    if (com::Failed(hr)) return hr;
                    // A cookie above 2147483647 reads as negative here, but the cast in Unadvise
                    // turns it back into the same value.
                    out = com::Variant::fromInt(static_cast<std::int32_t>(cookie));
                    break;
                }
                default:
                    return com::DISP_E_MEMBERNOTFOUND;
                }
            } else if (id >= kAgregarPaquete && id <= kEliminarEspacio) {
                auto m = com::queryInterface<panel::IModelo>(target_);
                if (!m) return com::DISP_E_MEMBERNOTFOUND;
                switch (id) {
                case kAgregarPaquete:
                    m->AgregarPaquete(text(0), number(1), number(2));
                    break;
                case kAgregarClase:
                    m->AgregarClase(text(0), flag(1), number(2), number(3), flag(4));
                    break;
                case kCambiarEstado:
                    m->CambiarEstado(text(0));
                    break;
                case kModificar:
                    m->Modificar(text(0), flag(1));
                    break;
                case kAgregarEspacio:
                    out = com::Variant::fromDispatch(
                        expose(m->AgregarEspacio(text(0), number(1), text(2), flag(3))));
                    break;
                case kEjecutarEspacio:
                    m->EjecutarEspacio(space(0));
                    break;
                case kEspacioActivo:
                    out = com::Variant::fromDispatch(expose(m->espacioActivo()));
                    break;
                case kBuscarEspacioPorNombre:
                    out = com::Variant::fromDispatch(expose(m->BuscarEspacioPorNombre(text(0))));
                    break;
                case kEliminarEspacio:
                    m->EliminarEspacio(space(0));
                    break;
                default:
                    return com::DISP_E_MEMBERNOTFOUND;
                }
            } else if (id >= kAgregarObjeto && id <= kQuitarEnlace) {
                auto e = com::queryInterface<panel::IEspacio>(target_);
                if (!e) return com::DISP_E_MEMBERNOTFOUND;
                // Only the two Quitar members need this second interface; a target without it
                // still serves the rest of this range.
                auto entradas = com::queryInterface<panel::IEspacioEntradas>(target_);
                switch (id) {
                case kAgregarObjeto:
                    e->AgregarObjeto(text(0), number(1));
                    break;
                case kAgregarRol:
                    e->AgregarRol(number(0), number(1), text(2), text(3));
                    break;
                case kAgregarEnlace:
                    e->AgregarEnlace(number(0), text(1), number(2), number(3), text(4));
                    break;
                case kBorrarTodo:
                    e->BorrarTodo();
                    break;
                case kCambiarNombre:
                    e->CambiarNombre(text(0));
                    break;
                case kDetener:
                    e->detener();
                    break;
                case kQuitarObjeto:
                    if (!entradas) return com::DISP_E_MEMBERNOTFOUND;
                    entradas->QuitarObjeto(number(0));
                    break;
                case kQuitarEnlace:
                    if (!entradas) return com::DISP_E_MEMBERNOTFOUND;
                    entradas->QuitarEnlace(number(0), number(1), number(2), text(3));
                    break;
                default:
                    return com::DISP_E_MEMBERNOTFOUND;
                }
            } else {
                return com::DISP_E_MEMBERNOTFOUND;
            }
        } catch (const com::ComError& e) {
            // A ComError keeps its own code as the scode; the caller sees DISP_E_EXCEPTION with
            // the message in excep.
            if (excep != nullptr) *excep = {"Orvex_Panel", e.what(), e.code()};
            return com::DISP_E_EXCEPTION;
        } catch (const std::exception& e) {
            // Any other exception is reported with E_FAIL, so no C++ exception crosses into the
            // relay.
            if (excep != nullptr) *excep = {"Orvex_Panel", e.what(), com::E_FAIL};
            return com::DISP_E_EXCEPTION;
        }
        // Written only on success; members that return nothing leave out empty.
        if (result != nullptr) *result = std::move(out);
        return com::S_OK;
    }

private:
    std::shared_ptr<com::IUnknown> target_;
};

} // namespace

// Every panel object this file hands to the relay, results of Invoke included, is wrapped here
// through sameWrapper<Exposed>.
std::shared_ptr<com::IDispatch> expose(const std::shared_ptr<com::IUnknown>& object) {
    return sameWrapper<Exposed>(object);
}

} // namespace orvex::panel_relay

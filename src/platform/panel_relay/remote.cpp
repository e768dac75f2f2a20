// The add-in's side of the panel relay: the panel interfaces, each call sent by its member number.
#include "platform/com/connection_point.hpp"
#include "platform/com/error_info.hpp"
#include "platform/panel_relay/panel_relay.hpp"
#include "platform/panel_relay/same_wrapper.hpp"

namespace orvex::panel_relay {

namespace {

using com::Variant;

// One call on the other end's object; a failure is the panel's com::ComError.
Variant call(com::IDispatch& target, Member id, std::vector<Variant> args) {
    Variant result;
    com::ExcepInfo excep;
    // Arguments are passed by position only, with no names, so each caller's list must follow the
    // parameter order that the member's receiving end expects.
    const com::HRESULT hr = target.Invoke(id, com::DispParams::positional(std::move(args)), &result, &excep);
    if (com::Failed(hr)) {
        // A panel-side exception arrives as DISP_E_EXCEPTION with the real code in excep.scode,
        // and that code is preferred when it is a failure. For example, DISP_E_EXCEPTION with
        // scode E_FAIL throws ComError(E_FAIL, ...), while any other failing hr, or
        // DISP_E_EXCEPTION with a non-failing scode, keeps hr.
        const com::HRESULT code = hr == com::DISP_E_EXCEPTION && com::Failed(excep.scode) ? excep.scode : hr;
        // An exception without text still gets a message, so the thrown ComError never carries an
        // empty description.
        throw com::ComError(code, excep.description.empty() ? "the panel failed" : excep.description);
    }
    return result;
}

Variant text(const std::string& s) {
    return Variant::fromString(s);
}
Variant number(std::int32_t v) {
    return Variant::fromInt(v);
}
Variant flag(bool v) {
    return Variant::fromBool(v);
}

// Stands for one space shown in the session. Both panel interfaces it implements forward over the
// same target_, and each method is a single call() with its member number and its arguments in
// declaration order.
class RemoteEspacio final : public panel::IEspacio, public panel::IEspacioEntradas {
public:
    explicit RemoteEspacio(std::shared_ptr<com::IDispatch> target) : target_(std::move(target)) {}
    // This accessor lets spaceArg send back the proxy this space came from, and lets sameWrapper
    // check that a cached wrapper still wraps the same proxy.
    const std::shared_ptr<com::IDispatch>& target() const { return target_; }

    void AgregarObjeto(const std::string& texto, std::int32_t idObjeto) override {
        call(*target_, kAgregarObjeto, {text(texto), number(idObjeto)});
    }
    void AgregarRol(std::int32_t idObjeto, std::int32_t idAsociacion, const std::string& texto,
                    const std::string& rol) override {
        call(*target_, kAgregarRol, {number(idObjeto), number(idAsociacion), text(texto), text(rol)});
    }
    void AgregarEnlace(std::int32_t idObjeto, const std::string& textoObjetoEnlazado,
                       std::int32_t idAsociacion, std::int32_t idObjetoEnlazado,
                       const std::string& rol) override {
        call(*target_, kAgregarEnlace,
             {number(idObjeto), text(textoObjetoEnlazado), number(idAsociacion), number(idObjetoEnlazado),
              text(rol)});
    }
    void BorrarTodo() override { call(*target_, kBorrarTodo, {}); }
    void CambiarNombre(const std::string& nombre) override { call(*target_, kCambiarNombre, {text(nombre)}); }
    void detener() override { call(*target_, kDetener, {}); }
    void QuitarObjeto(std::int32_t idObjeto) override { call(*target_, kQuitarObjeto, {number(idObjeto)}); }
    void QuitarEnlace(std::int32_t idObjeto, std::int32_t idAsociacion, std::int32_t idObjetoEnlazado,
                      const std::string& rol) override {
        call(*target_, kQuitarEnlace,
             {number(idObjeto), number(idAsociacion), number(idObjetoEnlazado), text(rol)});
    }

private:
    std::shared_ptr<com::IDispatch> target_;
};

// The same proxy pointer given twice yields the same live wrapper, so the add-in can compare the
// models and spaces it receives; a null proxy yields null.
template <class Remote> std::shared_ptr<Remote> remoteOf(const std::shared_ptr<com::IDispatch>& proxy) {
    return sameWrapper<Remote>(proxy);
}

// A space crosses back as the proxy it was made from. A null EspacioPtr, or a space not made by
// this relay, is sent as a null dispatch.
Variant spaceArg(const panel::EspacioPtr& espacio) {
    auto* remote = dynamic_cast<RemoteEspacio*>(espacio.get());
    return Variant::fromDispatch(remote != nullptr ? remote->target() : nullptr);
}

// Stands for one model shown in the session; spaces it returns are wrapped through remoteOf, so
// the same proxy always comes back as the same EspacioPtr.
class RemoteModelo final : public panel::IModelo {
public:
    explicit RemoteModelo(std::shared_ptr<com::IDispatch> target) : target_(std::move(target)) {}
    const std::shared_ptr<com::IDispatch>& target() const { return target_; }

    void AgregarPaquete(const std::string& nombre, std::int32_t idPaquete, std::int32_t idPadre) override {
        call(*target_, kAgregarPaquete, {text(nombre), number(idPaquete), number(idPadre)});
    }
    void AgregarClase(const std::string& nombre, bool abstracta, std::int32_t idClase, std::int32_t idPaquete,
                      bool asociativa) override {
        call(*target_, kAgregarClase,
             {text(nombre), flag(abstracta), number(idClase), number(idPaquete), flag(asociativa)});
    }
    void CambiarEstado(const std::string& estado) override { call(*target_, kCambiarEstado, {text(estado)}); }
    void Modificar(const std::string& nombre, bool f) override {
        call(*target_, kModificar, {text(nombre), flag(f)});
    }
    panel::EspacioPtr AgregarEspacio(const std::string& nombre, std::int32_t idPaqueteRaiz,
                                     const std::string& nombrePaqueteRaiz, bool f) override {
        // The returned dispatch goes through remoteOf, so a null result becomes a null EspacioPtr
        // rather than a wrapper around nothing.
        return remoteOf<RemoteEspacio>(
            call(*target_, kAgregarEspacio,
                 {text(nombre), number(idPaqueteRaiz), text(nombrePaqueteRaiz), flag(f)})
                .asDispatch());
    }
    void EjecutarEspacio(const panel::EspacioPtr& espacio) override {
        call(*target_, kEjecutarEspacio, {spaceArg(espacio)});
    }
    panel::EspacioPtr espacioActivo() override {
        return remoteOf<RemoteEspacio>(call(*target_, kEspacioActivo, {}).asDispatch());
    }
    panel::EspacioPtr BuscarEspacioPorNombre(const std::string& nombre) override {
        return remoteOf<RemoteEspacio>(call(*target_, kBuscarEspacioPorNombre, {text(nombre)}).asDispatch());
    }
    void EliminarEspacio(const panel::EspacioPtr& espacio) override {
        call(*target_, kEliminarEspacio, {spaceArg(espacio)});
    }

private:
    std::shared_ptr<com::IDispatch> target_;
};

// The communicator's connection point: advising sends the sink to the session's communicator.
class RemotePoint final : public com::IConnectionPoint {
public:
    // Holds the communicator's own proxy, because Advise and Unadvise are the members kAdvise and
    // kUnadvise of that same remote object.
    explicit RemotePoint(std::shared_ptr<com::IDispatch> target) : target_(std::move(target)) {}
    com::HRESULT GetConnectionInterface(com::Guid& iid) override {
        iid = panel::DIID_IobjetoEventosEvents;
        return com::S_OK;
    }
    com::HRESULT Advise(const std::shared_ptr<com::IUnknown>& sink, std::uint32_t& cookie) override {
        // The cookie is cleared first, so every failure path leaves it at 0.
        cookie = 0;
        // Only a sink that is itself an IDispatch can be sent over the relay; any other sink is
        // refused without a remote call.
        auto dispatch = std::dynamic_pointer_cast<com::IDispatch>(sink);
        if (!dispatch) return com::CONNECT_E_CANNOTCONNECT;
        Variant result;
        com::ExcepInfo excep;
        // Invoke is called directly rather than through call(), so a failure comes back as the
        // HRESULT a connection point returns instead of as a thrown ComError.
        const com::HRESULT hr = target_->Invoke(
            kAdvise, com::DispParams::positional({Variant::fromDispatch(dispatch)}), &result, &excep);
        if (com::Failed(hr)) return hr;
        // The session's cookie comes back as a signed int and is reinterpreted as unsigned.
        // Unadvise casts it back the same way, so the round trip keeps the same bits.
        cookie = static_cast<std::uint32_t>(result.asInt());
        return com::S_OK;
    }
    com::HRESULT Unadvise(std::uint32_t cookie) override {
        // No result or exception info is requested; only the HRESULT of the remote call is
        // returned.
        return target_->Invoke(kUnadvise,
                               com::DispParams::positional({number(static_cast<std::int32_t>(cookie))}),
                               nullptr, nullptr);
    }

private:
    std::shared_ptr<com::IDispatch> target_;
};

// The add-in's communicator: panel calls go through call() on target_, and its single connection
// point point_ reaches that same target.
class RemoteComunicador final : public panel::IobjetoEventos, public com::IConnectionPointContainer {
public:
    // point_ is built from target_ after target_ has been moved in. This works because target_ is
    // declared before point_; swapping the two fields would hand RemotePoint an empty pointer.
    explicit RemoteComunicador(std::shared_ptr<com::IDispatch> target)
        : target_(std::move(target)), point_(std::make_shared<RemotePoint>(target_)) {}

    com::HRESULT QueryInterface(const com::Guid& iid, std::shared_ptr<com::IUnknown>& out) override {
        // IID_IobjetoEventos is answered with this object; every other interface is left to the
        // IDispatch base.
        if (iid == panel::IID_IobjetoEventos) {
            out = shared_from_this();
            return com::S_OK;
        }
        return IDispatch::QueryInterface(iid, out);
    }
    com::HRESULT FindConnectionPoint(const com::Guid& iid,
                                     std::shared_ptr<com::IConnectionPoint>& out) override {
        // Only the panel's events interface has a point, and the same point_ is handed out each
        // time, so an Advise and its later Unadvise go through one object.
        if (iid != panel::DIID_IobjetoEventosEvents) {
            out.reset();
            return com::CONNECT_E_NOCONNECTION;
        }
        out = point_;
        return com::S_OK;
    }

    void nuevomensaje(std::int32_t tipo, const std::string& texto, const std::string& ubicacion,
                      std::int32_t idMensaje, std::int32_t idModelo, std::int32_t origen,
                      const std::string& codigo) override {
        call(*target_, kNuevomensaje,
             {number(tipo), text(texto), text(ubicacion), number(idMensaje), number(idModelo), number(origen),
              text(codigo)});
    }
    void CrearModelo(const std::string& nombreModelo, const std::string& estado,
                     const std::string& nombrePaqueteRaiz, std::int32_t idPaqueteRaiz) override {
        call(*target_, kCrearModelo,
             {text(nombreModelo), text(estado), text(nombrePaqueteRaiz), number(idPaqueteRaiz)});
    }
    panel::ModeloPtr BuscarModelo(const std::string& nombreModelo, std::int32_t idPaqueteRaiz) override {
        // A model the session does not find comes back as a null dispatch, which remoteOf turns
        // into a null ModeloPtr.
        return remoteOf<RemoteModelo>(
            call(*target_, kBuscarModelo, {text(nombreModelo), number(idPaqueteRaiz)}).asDispatch());
    }
    void borrarMensajes() override { call(*target_, kBorrarMensajes, {}); }
    void borrarmodelos() override { call(*target_, kBorrarmodelos, {}); }
    void eliminarModelo(std::int32_t idPaqueteRaiz) override {
        call(*target_, kEliminarModelo, {number(idPaqueteRaiz)});
    }

private:
    std::shared_ptr<com::IDispatch> target_;
    std::shared_ptr<RemotePoint> point_;
};

} // namespace

// A null proxy gives a null communicator. Each call builds a new RemoteComunicador, because only
// models and spaces go through sameWrapper.
panel::ComunicadorPtr remoteCommunicator(std::shared_ptr<com::IDispatch> exposed) {
    if (!exposed) return nullptr;
    return std::make_shared<RemoteComunicador>(std::move(exposed));
}

} // namespace orvex::panel_relay

/*
 * Makes the panel control and the communicator creatable through a class factory and remembers, as
 * weak pointers, the latest one of each that it created. The control keeps only the communicator
 * passed to iniciar, and stand() recovers the session's own objetoEventos from it.
 */
#include "platform/panelctl/orvex_panel.hpp"

namespace orvex::panelctl {

com::HRESULT OrvexPanel::QueryInterface(const com::Guid& iid, std::shared_ptr<com::IUnknown>& out) {
    if (iid == panel::IID_IOrvexPanel) {
        out = shared_from_this();
        return com::S_OK;
    }
    return IDispatch::QueryInterface(iid, out);
}

void OrvexPanel::iniciar(const panel::ComunicadorPtr& comunicador) {
    comunicador_ = comunicador;
}

std::shared_ptr<objetoEventos> OrvexPanel::stand() const {
    // This is null when the communicator given to iniciar is not an objetoEventos.
    return std::dynamic_pointer_cast<objetoEventos>(comunicador_);
}

PanelComponent::PanelComponent() : instances_(std::make_shared<Instances>()) {}

void PanelComponent::registerIn(com::ClassFactory& factory) {
    // The creators keep the tracking record alive on their own, so the component object may go first.
    auto instances = instances_;
    factory.registerClass(kComunicadorProgId, panel::CLSID_objetoEventos, [instances] {
        auto c = std::make_shared<objetoEventos>();
        // The pointer is weak, so tracking never keeps a communicator alive, and each new creation
        // replaces the one recorded before.
        instances->communicator = c;
        return std::static_pointer_cast<com::IUnknown>(c);
    });
    // The control is registered by ProgID alone, while the communicator also gets its CLSID.
    factory.registerClass(panel::kPanelProgId, [instances] {
        auto p = std::make_shared<OrvexPanel>();
        instances->panel = p;
        return std::static_pointer_cast<com::IUnknown>(p);
    });
}

void PanelComponent::unregisterFrom(com::ClassFactory& factory) {
    factory.unregisterClass(kComunicadorProgId);
    factory.unregisterClass(panel::kPanelProgId);
}

std::shared_ptr<objetoEventos> PanelComponent::communicator() const {
    return instances_->communicator.lock();
}

std::shared_ptr<OrvexPanel> PanelComponent::panel() const {
    return instances_->panel.lock();
}

} // namespace orvex::panelctl

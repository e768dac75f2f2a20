#pragma once
// The panel control (Orvex_Panel.OrvexPanel) that the host's AddTab places in a tab, and the component
// registration that makes both the control and the communicator creatable through the class factory.
#include "interfaces/panel.hpp"
#include "platform/com/class_factory.hpp"
#include "platform/panelctl/objeto_eventos.hpp"

#include <memory>

namespace orvex::panelctl {

inline constexpr const char* kComunicadorProgId = "Orvex_Panel.objetoEventos";

class OrvexPanel : public panel::IOrvexPanel {
public:
    // IUnknown, IDispatch and IOrvexPanel answer this object.
    com::HRESULT QueryInterface(const com::Guid& iid, std::shared_ptr<com::IUnknown>& out) override;
    void iniciar(const panel::ComunicadorPtr& comunicador) override;

    bool iniciado() const { return comunicador_ != nullptr; }
    const panel::ComunicadorPtr& comunicador() const { return comunicador_; }
    // The communicator as our own class (null before iniciar, or when it is another implementation).
    std::shared_ptr<objetoEventos> stand() const;

private:
    panel::ComunicadorPtr comunicador_;
};

// The panel component as a whole: registers "Orvex_Panel.OrvexPanel" and "Orvex_Panel.objetoEventos"
// (CLSID_objetoEventos) in a class factory and keeps track of the instances it creates, so that a front end
// can reach the communicator the add-in created and the control placed in the host's tab.
class PanelComponent {
public:
    PanelComponent();
    void registerIn(com::ClassFactory& factory = com::classFactory());
    void unregisterFrom(com::ClassFactory& factory = com::classFactory());

    // The newest communicator / control created through the factory that is still alive (null otherwise).
    std::shared_ptr<objetoEventos> communicator() const;
    std::shared_ptr<OrvexPanel> panel() const;

private:
    struct Instances {
        std::weak_ptr<objetoEventos> communicator;
        std::weak_ptr<OrvexPanel> panel;
    };
    std::shared_ptr<Instances> instances_;
};

} // namespace orvex::panelctl

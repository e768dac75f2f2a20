#pragma once
// Both ends of the session's services (members.hpp has the sequence), portable so that any add-in host links
// them: the Linux `orvex addin-host`, and the Windows DLL (in its own module, with its own copies of the help
// viewer, the locale settings and the class factory).
#include "platform/com/class_factory.hpp"
#include "platform/com/dispatch.hpp"
#include "platform/session_services/members.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvex::session_services {

// ---- The add-in's end

// One call of the session's services; com::ComError with the session's text when it fails.
com::Variant callSession(com::IDispatch& services, Member member, std::vector<com::Variant> args = {});
// A setting of the session ("" when unset).
std::string sessionSetting(com::IDispatch& services, const char* name);

// Installs in this process (or module) what the session offers every add-in host: its locale settings, a
// help viewer that shows the help in the session, and the panel's communicator made in the session (the
// communicator's ProgID and CLSID in `factory` create a remote one). Undone when the result goes (the help
// viewer and the locale settings are given back, the communicator's class is unregistered).
// The caller installs the rest (the installation, the dialogs' driver), then calls sayReady.
std::shared_ptr<void> attachSessionServices(std::shared_ptr<com::IDispatch> services,
                                            com::ClassFactory& factory = com::classFactory());
// Tells the session the host is set up: from then on the session calls the add-in.
void sayReady(com::IDispatch& services);

// ---- The session's end

class SessionServices : public com::IDispatch {
public:
    explicit SessionServices(std::map<std::string, std::string> settings) : settings_(std::move(settings)) {}
    // Objects offered to the add-in's process by name (offered before the process starts).
    void offer(const std::string& name, std::shared_ptr<com::IDispatch> object) {
        offered_[name] = std::move(object);
    }
    bool ready() const { return ready_; }

    com::HRESULT GetIDsOfNames(const std::string& name, com::DispId& id) override;
    // ShowHelp displays in this process's help viewer; PanelCommunicator creates the communicator through
    // com::classFactory() (where the panel component keeps track of it) and publishes it (panel_relay).
    com::HRESULT Invoke(com::DispId id, const com::DispParams& params, com::Variant* result,
                        com::ExcepInfo* excep) override;

private:
    std::map<std::string, std::string> settings_;
    std::map<std::string, std::shared_ptr<com::IDispatch>> offered_;
    bool ready_ = false;
};

} // namespace orvex::session_services

#pragma once
// The session's side of an add-in that shows its dialogs in another process.
//
// SessionDriver is the object the session hands to the add-in's process (where a ForwardingDriver,
// forwarding.hpp, is installed with it): a late-bound object whose members (wire.hpp) call the session's
// DialogHost, with each modal form arriving as a form handle that RemoteDialog drives. The forwarding side
// attaches its forms object, through which the session finds the dialog on top (SessionDriver is the
// session's Forms).
#include "platform/com/dispatch.hpp"
#include "platform/toolkit_relay/dialog.hpp"
#include "platform/toolkit_relay/dialog_host.hpp"

#include <memory>

namespace orvex::toolkit_relay {

// A form served by the other process, reached through its handle.
class RemoteDialog : public Dialog {
public:
    explicit RemoteDialog(std::shared_ptr<com::IDispatch> handle) : handle_(std::move(handle)) {}
    std::string caption() const override;
    std::string className() const override;
    bool isModal() const override;
    void perform(const std::string& verb, const std::vector<std::string>& words) override;
    toolkit::ExpectOutcome expect(const std::string& what,
                                  const std::vector<std::string>& words) const override;
    toolkit::FormDescription describe() const override;

private:
    std::shared_ptr<com::IDispatch> handle_;
};

class SessionDriver : public com::IDispatch, public Forms {
public:
    explicit SessionDriver(DialogHost& host) : host_(host) {}

    com::HRESULT GetIDsOfNames(const std::string& name, com::DispId& id) override;
    com::HRESULT Invoke(com::DispId id, const com::DispParams& params, com::Variant* result,
                        com::ExcepInfo* excep) override;

    // Forms: the other process's dialog on top; none while no forwarding side is attached.
    std::shared_ptr<Dialog> top() override;
    bool attached() const { return forms_ != nullptr; }
    // Lets go of the attached forms object (the session ends).
    void detach() { forms_.reset(); }

private:
    com::Variant dispatch(com::DispId id, const std::vector<com::Variant>& args);

    DialogHost& host_;
    std::shared_ptr<com::IDispatch> forms_;
};

} // namespace orvex::toolkit_relay

/*
 * Relays dialogs between processes over a dispatch interface. FormHandle exposes one Dialog
 * through its member table, turning each Invoke into a caption, class, modality, gesture,
 * expectation or description call; FormsObject answers the top form of this process as a new
 * FormHandle. ForwardingDriver, as toolkit driver and observer, attaches a FormsObject to the
 * session driver when built, detaches it when destroyed, and encodes every request and event as a
 * call on that driver. installForwarding keeps at most one ScopedForwarding in place.
 */
#include "platform/toolkit_relay/forwarding.hpp"

#include "platform/toolkit/popup_menu.hpp"
#include "platform/toolkit_relay/dialog_host.hpp"
#include "platform/toolkit_relay/wire.hpp"

#include <optional>

namespace orvex::toolkit_relay {

namespace {

// Invoke checks the id against the member table first, so an unknown id answers
// DISP_E_MEMBERNOTFOUND without reaching the dialog.
bool isMember(const std::vector<MemberName>& members, com::DispId id) {
    for (const auto& m : members)
        if (m.id == id) return true;
    return false;
}

// className picks the name sent: true gives the class name, false the caption; the observer calls
// below send both, caption first.
com::Variant formName(const toolkit::Form& form, bool className) {
    return com::Variant::fromString(className ? form.ClassName() : form.Caption());
}

} // namespace

com::HRESULT FormHandle::GetIDsOfNames(const std::string& name, com::DispId& id) {
    return idOfName(kFormMembers, name, id);
}

com::HRESULT FormHandle::Invoke(com::DispId id, const com::DispParams& params, com::Variant* result,
                                com::ExcepInfo* excep) {
    if (!isMember(kFormMembers, id)) return com::DISP_E_MEMBERNOTFOUND;
    // Arguments are put in declaration order, so index 0 is the first argument the caller wrote.
    const std::vector<com::Variant> a = params.inDeclarationOrder();
    return guarded(excep, [&] {
        com::Variant value;
        switch (id) {
        case form_member::Caption:
            value = com::Variant::fromString(dialog_->caption());
            break;
        case form_member::ClassName:
            value = com::Variant::fromString(dialog_->className());
            break;
        case form_member::IsModal:
            value = com::Variant::fromBool(dialog_->isModal());
            break;
        case form_member::Perform:
            // Perform answers an empty variant; the gesture's outcome is whatever it throws.
            dialog_->perform(textArg(a, 0), listArg(a, 1));
            break;
        case form_member::Expect: {
            const auto outcome = dialog_->expect(textArg(a, 0), listArg(a, 1));
            // An expectation goes back as two strings: "1" or "0" for ok, then the actual text.
            value = com::Variant::fromStringArray({outcome.ok ? "1" : "0", outcome.actual});
            break;
        }
        case form_member::Describe:
            value = com::Variant::fromStringArray(encodeDescription(dialog_->describe()));
            break;
        default:
            break;
        }
        // Every member, Perform included, writes result whenever the caller asked for one.
        if (result != nullptr) *result = std::move(value);
    });
}

com::HRESULT FormsObject::GetIDsOfNames(const std::string& name, com::DispId& id) {
    return idOfName(kFormsMembers, name, id);
}

com::HRESULT FormsObject::Invoke(com::DispId id, const com::DispParams&, com::Variant* result,
                                 com::ExcepInfo* excep) {
    if (!isMember(kFormsMembers, id)) return com::DISP_E_MEMBERNOTFOUND;
    return guarded(excep, [&] {
        // The top form is looked up at call time, so successive calls can answer different forms,
        // or an empty variant when none is open.
        auto top = localForms()->top();
        if (result != nullptr)
            *result = top ? com::Variant::fromDispatch(std::make_shared<FormHandle>(std::move(top)))
                          : com::Variant();
    });
}

ForwardingDriver::ForwardingDriver(std::shared_ptr<com::IDispatch> sessionDriver)
    : session_(std::move(sessionDriver)) {
    if (!session_) throw std::invalid_argument("no session driver to forward dialogs to");
    // Attaching a FormsObject lets the session ask this process for its top form; the destructor
    // sends Attach with no arguments to undo it.
    call(*session_, driver_member::Attach, {com::Variant::fromDispatch(std::make_shared<FormsObject>())});
}

ForwardingDriver::~ForwardingDriver() {
    try {
        call(*session_, driver_member::Attach, {});
    } catch (const std::exception&) {
        // The session is gone already: nothing is attached any more.
    }
}

void ForwardingDriver::runModal(toolkit::Form& form) {
    // The form goes over as a FormHandle around a LocalDialog, so the session's gestures come back
    // into this process and run next to the form; this returns when the session's call does.
    call(*session_, driver_member::RunModal,
         {com::Variant::fromDispatch(std::make_shared<FormHandle>(localDialog(form)))});
}

toolkit::MsgDlgBtn ForwardingDriver::messageBox(const toolkit::MessageBoxRequest& request) {
    const auto answer = call(*session_, driver_member::MessageBox,
                             {com::Variant::fromString(request.title), com::Variant::fromString(request.text),
                              com::Variant::fromInt(static_cast<std::int32_t>(request.type)),
                              com::Variant::fromStringArray(encodeButtons(request.buttons))});
    return enumArg({answer}, 0, toolkit::MsgDlgBtn::Help);
}

std::optional<std::size_t> ForwardingDriver::showPopup(const toolkit::PopupMenu& menu, int x, int y) {
    const std::int32_t choice = call(*session_, driver_member::ShowPopup,
                                     {com::Variant::fromStringArray(encodePopupItems(popupItems(menu))),
                                      com::Variant::fromInt(x), com::Variant::fromInt(y)})
                                    .asInt();
    // A negative answer means the popup was dismissed; 0 or more is an index into the item list
    // sent, hidden items included.
    if (choice < 0) return std::nullopt;
    return static_cast<std::size_t>(choice);
}

std::optional<toolkit::Date> ForwardingDriver::pickDate(const toolkit::DatePickRequest& request) {
    // Dates travel as ISO text both ways: a missing initial date is sent as an empty string, and
    // the answer is parsed back here.
    const auto answer = optionalTextOf(
        call(*session_, driver_member::PickDate,
             {com::Variant::fromString(request.title),
              com::Variant::fromString(request.initial ? toolkit::isoDate(*request.initial) : "")}));
    if (!answer) return std::nullopt;
    auto date = toolkit::parseIsoDate(*answer);
    // An answer that is not a date is thrown as std::runtime_error, not as GestureRefused.
    if (!date) throw std::runtime_error("the session picked \"" + *answer + "\", which is not a date");
    return date;
}

std::optional<std::string> ForwardingDriver::pickFile(const toolkit::FilePickRequest& request) {
    return optionalTextOf(
        call(*session_, driver_member::PickFile,
             {com::Variant::fromString(request.title), com::Variant::fromString(request.initialDir),
              com::Variant::fromString(request.filter), com::Variant::fromString(request.fileName)}));
}

void ForwardingDriver::processMessages() {
    call(*session_, driver_member::ProcessMessages);
}

void ForwardingDriver::formOpened(const toolkit::Form& form) {
    call(*session_, driver_member::FormOpened, {formName(form, false), formName(form, true)});
}

void ForwardingDriver::formClosed(const toolkit::Form& form, toolkit::ModalResult result) {
    call(*session_, driver_member::FormClosed,
         {formName(form, false), formName(form, true),
          com::Variant::fromInt(static_cast<std::int32_t>(result))});
}

void ForwardingDriver::messageBoxShown(const toolkit::MessageBoxRecord& box) {
    call(*session_, driver_member::MessageBoxShown,
         {com::Variant::fromString(box.title), com::Variant::fromString(box.text),
          com::Variant::fromInt(static_cast<std::int32_t>(box.type)),
          com::Variant::fromStringArray(encodeButtons(box.buttons)), com::Variant::fromString(box.answer),
          com::Variant::fromInt(static_cast<std::int32_t>(box.result))});
}

void ForwardingDriver::popupShown(const toolkit::PopupRecord& popup) {
    call(*session_, driver_member::PopupShown,
         {com::Variant::fromInt(popup.x), com::Variant::fromInt(popup.y),
          com::Variant::fromStringArray(encodePopupItems(popup.items)), optionalText(popup.chosen)});
}

void ForwardingDriver::keyPressed(const toolkit::Form& form, toolkit::KeyCode key,
                                  const std::optional<std::string>& pressed) {
    // The key is sent by the name keyName gives it, followed by the optional pressed text.
    call(*session_, driver_member::KeyPressed,
         {formName(form, false), formName(form, true), com::Variant::fromString(toolkit::keyName(key)),
          optionalText(pressed)});
}

// The same forwarding driver is handed to both the driver scope and the observer scope.
ScopedForwarding::ScopedForwarding(std::shared_ptr<com::IDispatch> sessionDriver)
    : driver_(std::move(sessionDriver)), driverScope_(driver_), observerScope_(driver_) {}

namespace {
std::optional<ScopedForwarding>& installed() {
    // Never destroyed: a host that forgets removeForwarding leaves nothing to run after the toolkit is gone.
    static auto* forwarding = new std::optional<ScopedForwarding>();
    return *forwarding;
}
} // namespace

void installForwarding(std::shared_ptr<com::IDispatch> sessionDriver) {
    // The old forwarding is reset first, so it detaches from its session before the new one's
    // constructor sends Attach.
    installed().reset();
    installed().emplace(std::move(sessionDriver));
}

void removeForwarding() {
    // Does nothing when no forwarding is installed.
    installed().reset();
}

} // namespace orvex::toolkit_relay

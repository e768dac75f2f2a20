/*
 * Serves the session's driver object to the add-in's process and drives forms that live there.
 * Invoke checks each DISPID against kDriverMembers, reads the arguments in declaration order and
 * hands them to dispatch. dispatch decodes each call into a toolkit request or record and passes
 * it to the DialogHost, while guarded turns whatever it throws into a failing HRESULT that names
 * the kind. RemoteDialog works the other way: each of its methods is one call on a form handle,
 * and call throws again what the other side threw. top finds no dialog until an Attach has
 * supplied a forms object.
 */
#include "platform/toolkit_relay/session_driver.hpp"

#include "platform/toolkit_relay/wire.hpp"

namespace orvex::toolkit_relay {

std::string RemoteDialog::caption() const {
    return call(*handle_, form_member::Caption).asString();
}

std::string RemoteDialog::className() const {
    return call(*handle_, form_member::ClassName).asString();
}

bool RemoteDialog::isModal() const {
    return call(*handle_, form_member::IsModal).asBool();
}

void RemoteDialog::perform(const std::string& verb, const std::vector<std::string>& words) {
    call(*handle_, form_member::Perform,
         {com::Variant::fromString(verb), com::Variant::fromStringArray(words)});
}

toolkit::ExpectOutcome RemoteDialog::expect(const std::string& what,
                                            const std::vector<std::string>& words) const {
    const auto answer = call(*handle_, form_member::Expect,
                             {com::Variant::fromString(what), com::Variant::fromStringArray(words)})
                            .asStringList();
    // Expect answers with a two-word list: the outcome flag ("1" for met) and the actual text. A
    // list of any other length is refused rather than guessed at.
    if (answer.size() != 2) throw std::runtime_error("a forwarded expectation came back malformed");
    return {answer[0] == "1", answer[1]};
}

toolkit::FormDescription RemoteDialog::describe() const {
    return decodeDescription(call(*handle_, form_member::Describe).asStringList());
}

com::HRESULT SessionDriver::GetIDsOfNames(const std::string& name, com::DispId& id) {
    return idOfName(kDriverMembers, name, id);
}

com::HRESULT SessionDriver::Invoke(com::DispId id, const com::DispParams& params, com::Variant* result,
                                   com::ExcepInfo* excep) {
    // This check keeps unknown DISPIDs out of dispatch, whose default case would otherwise answer
    // them with an empty success.
    bool known = false;
    for (const auto& m : kDriverMembers)
        known = known || m.id == id;
    if (!known) return com::DISP_E_MEMBERNOTFOUND;
    // Index 0 in dispatch is then the first argument listed in wire.hpp's member comments.
    const std::vector<com::Variant> args = params.inDeclarationOrder();
    return guarded(excep, [&] {
        com::Variant value = dispatch(id, args);
        // result may be null when the caller wants no value, in which case the value is dropped.
        if (result != nullptr) *result = std::move(value);
    });
}

std::shared_ptr<Dialog> SessionDriver::top() {
    // Before any Attach, after detach, or after an Attach without arguments, there is no forms
    // object and so no dialog on top.
    if (!forms_) return nullptr;
    auto handle = call(*forms_, forms_member::TopForm).asDispatch();
    // An empty TopForm reply means no form is open on the add-in side.
    return handle ? std::make_shared<RemoteDialog>(std::move(handle)) : nullptr;
}

com::Variant SessionDriver::dispatch(com::DispId id, const std::vector<com::Variant>& a) {
    using namespace driver_member;
    switch (id) {
    case Attach:
        // An Attach without arguments clears the forms object, just as detach does.
        forms_ = a.empty() ? nullptr : a[0].asDispatch();
        return {};
    case RunModal: {
        // This RemoteDialog is destroyed when RunModal returns, so the host drives the form
        // entirely within runModal.
        RemoteDialog dialog(objectArg(a, 0));
        host_.runModal(dialog);
        return {};
    }
    case MessageBox: {
        toolkit::MessageBoxRequest request;
        request.title = textArg(a, 0);
        request.text = textArg(a, 1);
        // enumArg accepts 0 up to Custom, which is treated as the last MsgDlgType. A type of -1
        // throws invalid_argument, and the call fails with the "exception" kind.
        request.type = enumArg(a, 2, toolkit::MsgDlgType::Custom);
        request.buttons = decodeButtons(listArg(a, 3));
        return com::Variant::fromInt(static_cast<std::int32_t>(host_.messageBox(request)));
    }
    case ShowPopup: {
        const auto choice = host_.showPopup(decodePopupItems(listArg(a, 0)), intArg(a, 1), intArg(a, 2));
        // When nothing is chosen, the reply is -1, as the ShowPopup contract says; a chosen index
        // is cast to int32.
        return com::Variant::fromInt(choice ? static_cast<std::int32_t>(*choice) : -1);
    }
    case PickDate: {
        toolkit::DatePickRequest request;
        request.title = textArg(a, 0);
        const std::string initial = textArg(a, 1);
        // An empty initial string means no initial date. A non-empty one must parse, or the call
        // fails instead of quietly opening with no date.
        if (!initial.empty()) {
            request.initial = toolkit::parseIsoDate(initial);
            if (!request.initial) throw std::invalid_argument("\"" + initial + "\" is not a date");
        }
        const auto date = host_.pickDate(request);
        // A picked date comes back as isoDate text, and no pick comes back as an empty Variant.
        return date ? com::Variant::fromString(toolkit::isoDate(*date)) : com::Variant();
    }
    case PickFile: {
        // The four text arguments fill the request in the order title, initial directory, filter,
        // file name.
        toolkit::FilePickRequest request{textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3)};
        return optionalText(host_.pickFile(request));
    }
    case ProcessMessages:
        host_.processMessages();
        return {};
    case FormOpened:
        host_.formOpened(textArg(a, 0), textArg(a, 1));
        return {};
    case FormClosed:
        // YesToAll is the upper bound of accepted ModalResult values.
        host_.formClosed(textArg(a, 0), textArg(a, 1), enumArg(a, 2, toolkit::ModalResult::YesToAll));
        return {};
    case MessageBoxShown: {
        toolkit::MessageBoxRecord box;
        box.title = textArg(a, 0);
        box.text = textArg(a, 1);
        box.type = enumArg(a, 2, toolkit::MsgDlgType::Custom);
        box.buttons = decodeButtons(listArg(a, 3));
        box.answer = textArg(a, 4);
        box.result = enumArg(a, 5, toolkit::ModalResult::YesToAll);
        host_.messageBoxShown(box);
        return {};
    }
    case PopupShown: {
        toolkit::PopupRecord popup;
        popup.x = intArg(a, 0);
        popup.y = intArg(a, 1);
        popup.items = decodePopupItems(listArg(a, 2));
        // A missing fourth argument and an empty Variant both mean nothing was chosen.
        popup.chosen = a.size() > 3 ? optionalTextOf(a[3]) : std::nullopt;
        host_.popupShown(popup);
        return {};
    }
    case KeyPressed:
        // As with PopupShown, a missing or empty fourth argument gives no pressed text.
        host_.keyPressed(textArg(a, 0), textArg(a, 1), toolkit::keyFromName(textArg(a, 2)),
                         a.size() > 3 ? optionalTextOf(a[3]) : std::nullopt);
        return {};
    // Invoke has already refused unknown DISPIDs, so this case is not reached from there.
    default:
        return {};
    }
}

} // namespace orvex::toolkit_relay

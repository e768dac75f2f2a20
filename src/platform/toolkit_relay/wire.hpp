#pragma once
// What both ends of a forwarded dialog share: the members of the session's driver object, of the add-in
// side's forms object and of a form handle (names and DISPIDs), how an exception crosses a late-bound call
// and is thrown again on the other side, and how the structured values travel as plain Variants (string
// arrays).
#include "platform/com/dispatch.hpp"
#include "platform/toolkit/describe.hpp"
#include "platform/toolkit/driver.hpp"
#include "platform/toolkit_relay/dialog_host.hpp"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::toolkit_relay {

// The name under which a session offers its driver object to the add-in's process.
inline constexpr const char* kDialogsObjectName = "dialogs";

// The session's driver object ("SessionDriver").
namespace driver_member {
constexpr com::DispId Attach = 1;     // (forms: object or empty) -- the add-in side's forms object
constexpr com::DispId RunModal = 2;   // (form: object)
constexpr com::DispId MessageBox = 3; // (title, text, type: int, buttons: [int]) -> int
constexpr com::DispId ShowPopup = 4;  // (items: [caption, enabled, default, visible]*, x, y) -> int, -1 none
constexpr com::DispId PickDate = 5;   // (title, initial "YYYY-MM-DD" or "") -> string or empty
constexpr com::DispId PickFile = 6;   // (title, initialDir, filter, fileName) -> string or empty
constexpr com::DispId ProcessMessages = 7;  // ()
constexpr com::DispId FormOpened = 8;       // (caption, className)
constexpr com::DispId FormClosed = 9;       // (caption, className, result: int)
constexpr com::DispId MessageBoxShown = 10; // (title, text, type, buttons: [int], answer, result: int)
constexpr com::DispId PopupShown = 11;      // (x, y, items, chosen or empty)
constexpr com::DispId KeyPressed = 12;      // (caption, className, key name, pressed or empty)
} // namespace driver_member

// The add-in side's forms object ("Forms").
namespace forms_member {
constexpr com::DispId TopForm = 1; // () -> form handle or empty
} // namespace forms_member

// A form handle ("FormHandle").
namespace form_member {
constexpr com::DispId Caption = 1;   // () -> string
constexpr com::DispId ClassName = 2; // () -> string
constexpr com::DispId IsModal = 3;   // () -> bool
constexpr com::DispId Perform = 4;   // (verb, words: [string])
constexpr com::DispId Expect = 5;    // (what, words: [string]) -> [ok "1"/"0", actual]
constexpr com::DispId Describe = 6;  // () -> [string] (encodeDescription)
} // namespace form_member

struct MemberName {
    const char* name;
    com::DispId id;
};
// The members of each object, for GetIDsOfNames (names compare ignoring case).
extern const std::vector<MemberName> kDriverMembers;
extern const std::vector<MemberName> kFormsMembers;
extern const std::vector<MemberName> kFormMembers;
com::HRESULT idOfName(const std::vector<MemberName>& members, const std::string& name, com::DispId& id);

// Runs body; what it throws becomes a failing HRESULT with excep telling its kind (source) and text:
// toolkit::GestureRefused, toolkit::DialogLeftOpen, SessionStopped, or any other exception.
com::HRESULT guarded(com::ExcepInfo* excep, const std::function<void()>& body);
// Throws on this side what a failed call threw on the other (the kinds above; any other failure as
// std::runtime_error with its text).
[[noreturn]] void rethrow(com::HRESULT hr, const com::ExcepInfo& excep);
// A call by DISPID with arguments in declaration order; a failure is thrown again as rethrow says.
com::Variant call(com::IDispatch& target, com::DispId id, std::vector<com::Variant> args = {});

// Arguments as the callee reads them; a missing or mistyped one throws std::invalid_argument.
std::string textArg(const std::vector<com::Variant>& args, std::size_t i);
std::int32_t intArg(const std::vector<com::Variant>& args, std::size_t i);
// An enumeration's value, 0 to last.
template <class E> E enumArg(const std::vector<com::Variant>& args, std::size_t i, E last) {
    const std::int32_t n = intArg(args, i);
    if (n < 0 || n > static_cast<std::int32_t>(last))
        throw std::invalid_argument("argument " + std::to_string(i + 1) + " is out of range");
    return static_cast<E>(n);
}
std::vector<std::string> listArg(const std::vector<com::Variant>& args, std::size_t i);
std::shared_ptr<com::IDispatch> objectArg(const std::vector<com::Variant>& args, std::size_t i);
// A string, or empty for nothing.
com::Variant optionalText(const std::optional<std::string>& text);
std::optional<std::string> optionalTextOf(const com::Variant& v);

std::vector<std::string> encodeButtons(const std::vector<toolkit::MsgDlgBtn>& buttons);
std::vector<toolkit::MsgDlgBtn> decodeButtons(const std::vector<std::string>& words);
std::vector<std::string> encodePopupItems(const std::vector<toolkit::PopupItemInfo>& items);
std::vector<toolkit::PopupItemInfo> decodePopupItems(const std::vector<std::string>& words);
std::vector<std::string> encodeDescription(const toolkit::FormDescription& description);
// Throws std::invalid_argument when the words are not a description.
toolkit::FormDescription decodeDescription(const std::vector<std::string>& words);

} // namespace orvex::toolkit_relay

#pragma once
// The exposer publishes an object that implements the host interfaces (IDualRepository, IDualElement, ...)
// as a late-bound com::IDispatch answering the host's automation names (members.hpp), the way a host COM
// server does:
// - GetIDsOfNames gives one DISPID per name of the object's interface (letter case aside); a property's
//   getter and setter share it. Every object also answers ObjectType (the host's object type number) and
//   GetLastError (why its last Update failed).
// - Invoke runs the member: a block that names DISPID_PROPERTYPUT is a put of that named value, anything else
//   a get or a method call. Arguments come positionally or named by their position; a missing or surplus
//   argument gives DISP_E_BADPARAMCOUNT, one that does not convert DISP_E_TYPEMISMATCH, a get of a
//   write-only name or a put of a read-only one DISP_E_MEMBERNOTFOUND.
// - Objects returned, also through a by-reference argument, are published in turn; object arguments that
//   are published objects reach the member as the objects they publish.
// - A host error raised by the member becomes DISP_E_EXCEPTION with the error's text as the ExcepInfo
//   description; an Update that fails returns false and keeps its text for GetLastError.
#include "interfaces/host.hpp"

#include <memory>

namespace orvex::host_dispatch {

// The published form of `object`, by the host interface it implements; `object` itself when it implements
// none (a tab's control) or is already published; null for null.
std::shared_ptr<com::IDispatch> expose(const std::shared_ptr<com::IDispatch>& object);
// The object that `published` publishes; null when it is not a published object.
std::shared_ptr<com::IDispatch> exposedObject(const std::shared_ptr<com::IDispatch>& published);

} // namespace orvex::host_dispatch

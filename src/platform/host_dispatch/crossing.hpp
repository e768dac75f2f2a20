#pragma once
// What the exposer and the adapter share: the interfaces by number, the C++ type of a table's result, the
// DISPID of a property put's value, and how arguments are read from a Variant as the automation runtime
// converts them.
#include "platform/com/dispatch.hpp"
#include "platform/host_dispatch/members.hpp"

#include <cstdint>
#include <string>

namespace orvex::host_dispatch {

// The named argument that carries a property put's new value (DISPID_PROPERTYPUT). A call whose block names
// it is a put; any other call is a method call or a property get.
constexpr com::DispId kDispIdPropertyPut = -3;

enum class Iface {
#define ORVEX_IFACE_ENUM(I, TABLE, OT) I,
    ORVEX_HOST_INTERFACES(ORVEX_IFACE_ENUM)
#undef ORVEX_IFACE_ENUM
        None,
};
constexpr int kIfaceCount = static_cast<int>(Iface::None);

template <class T> struct IfaceOf;
#define ORVEX_IFACE_OF(I, TABLE, OT)                                                                         \
    template <> struct IfaceOf<ea::I> {                                                                      \
        static constexpr Iface value = Iface::I;                                                             \
        static constexpr std::int32_t objectType = OT;                                                       \
        static constexpr const char* name = #I;                                                              \
    };
ORVEX_HOST_INTERFACES(ORVEX_IFACE_OF)
#undef ORVEX_IFACE_OF

// "IDualElement" for Iface::IDualElement.
const char* ifaceName(Iface i);
// The interface the host's object type number stands for (4 an element, 5 a package, ...); None otherwise.
Iface ifaceOfObjectType(std::int32_t objectType);

// The C++ result of a table row: a collection of items is an ea::CollectionPtr.
template <class R> struct CppOf { using type = R; };
template <class Item> struct CppOf<Items<Item>> { using type = ea::CollectionPtr; };
template <class R> using Cpp = typename CppOf<R>::type;

// A call that the callee refuses before running it (bad arguments): its HRESULT and a reason.
struct InvokeRefused {
    com::HRESULT hr;
    std::string why;
};

// Arguments read as the automation runtime converts them; a value that does not convert throws
// InvokeRefused with DISP_E_TYPEMISMATCH.
std::int32_t readInt(const com::Variant& v);
bool readBool(const com::Variant& v);
std::string readString(const com::Variant& v);
std::shared_ptr<com::IDispatch> readDispatch(const com::Variant& v);
// A by-reference dispatch slot (an out argument); anything else is a type mismatch.
const com::Variant& readDispatchSlot(const com::Variant& v);

bool equalsIgnoringCase(const std::string& a, const std::string& b);

} // namespace orvex::host_dispatch

#pragma once
// Counted interface references. A COM interface pointer is a std::shared_ptr to an object deriving from
// IUnknown; QueryInterface answers by IID, and queryInterface<T>() narrows by C++ type.
#include "platform/com/guid.hpp"
#include "platform/com/hresult.hpp"

#include <memory>

namespace orvex::com {

class IUnknown : public std::enable_shared_from_this<IUnknown> {
public:
    virtual ~IUnknown() = default;
    // Default: answers IUnknown only. Objects that must answer other IIDs override this.
    virtual HRESULT QueryInterface(const Guid& iid, std::shared_ptr<IUnknown>& out) {
        if (iid == IID_IUnknown) {
            out = shared_from_this();
            return S_OK;
        }
        out.reset();
        return E_NOINTERFACE;
    }
};

// Narrows an interface reference to another C++ interface of the same object; null when it does not answer.
template <class T, class U> std::shared_ptr<T> queryInterface(const std::shared_ptr<U>& p) {
    return std::dynamic_pointer_cast<T>(p);
}

} // namespace orvex::com

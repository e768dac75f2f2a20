#pragma once
// IDispatch: late-bound calls by DISPID with a DISPPARAMS block.
#include <cstdint>
#include <string>
#include <vector>

#include "unknown.hpp"
#include "variant.hpp"

namespace orvex::com {

using DispId = std::int32_t;

// Arguments in reverse order of declaration (the last parameter first), as COM passes them; the first
// namedArgs.size() entries of args are named arguments, whose parameter positions (DISPIDs) are listed in
// namedArgs.
struct DispParams {
    std::vector<Variant> args;
    std::vector<DispId> namedArgs;

    // Builds a block from arguments given in declaration order (the natural order of a call).
    static DispParams positional(std::vector<Variant> inDeclarationOrder);
};

struct ExcepInfo {
    std::string source;
    std::string description;
    HRESULT scode = S_OK;
};

class IDispatch : public IUnknown {
public:
    HRESULT QueryInterface(const Guid& iid, std::shared_ptr<IUnknown>& out) override;
    virtual HRESULT GetTypeInfoCount(unsigned& count) {
        count = 0;
        return S_OK;
    }
    virtual HRESULT GetIDsOfNames(const std::string& name, DispId& id) {
        (void)name;
        id = -1;
        return DISP_E_UNKNOWNNAME;
    }
    // Objects that are reached only through their C++ interfaces answer DISP_E_MEMBERNOTFOUND.
    virtual HRESULT Invoke(DispId id, const DispParams& params, Variant* result, ExcepInfo* excep) {
        (void)id, (void)params, (void)result, (void)excep;
        return DISP_E_MEMBERNOTFOUND;
    }
};

} // namespace orvex::com

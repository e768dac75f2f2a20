#pragma once
// IDispatch: late-bound calls by DISPID with a DISPPARAMS block.
#include "platform/com/unknown.hpp"
#include "platform/com/variant.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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
    // Builds a block with named arguments first (each with its parameter position) followed by the positional
    // ones, given in declaration order, reversed as COM lays them out.
    static DispParams withNamed(std::vector<Variant> positionalInDeclarationOrder,
                                std::vector<std::pair<DispId, Variant>> named);

    // The argument for parameter `position` (0-based, declaration order) as COM resolves it: a named
    // argument for that position, else the positional one; null when the block has neither.
    const Variant* argument(DispId position) const;
    // Every parameter in declaration order: parameter k comes from position n-1-k, then each named argument
    // i (at position i) sets parameter namedArgs[i]; a parameter nothing fills stays empty. Copies keep
    // by-reference slots pointing at the caller's storage.
    std::vector<Variant> inDeclarationOrder() const;
    std::size_t positionalCount() const {
        return args.size() > namedArgs.size() ? args.size() - namedArgs.size() : 0;
    }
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

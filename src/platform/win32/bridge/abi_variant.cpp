/*
 * Converts values between Windows automation types and the project's portable COM types, for calls
 * in both directions. fromVariant and toVariant handle plain values. IncomingArgs turns the
 * arguments of a call arriving from Windows into DispParams; it keeps copies of by-reference
 * integers, strings and objects beside the caller's slots so that writeBack can return what the
 * callee changed. OutgoingArgs builds a DISPPARAMS for a call to a Windows object, pointing
 * by-reference VARIANTs at temporaries it owns, and copies them back into the project's slots
 * afterwards. Objects cross through wrapDispatch and exposeDispatch, and callers use load, then
 * the call, then writeBack.
 */
#include "platform/win32/bridge/abi_variant.hpp"

#include "platform/win32/bridge/abi_dispatch.hpp"

#include <limits>

namespace orvex::win32 {

namespace {

// WideString holds char16_t units; the cast reads them as wchar_t, which has the same 16-bit width
// on Windows.
const wchar_t* asWchar(const com::WideString& w) {
    return reinterpret_cast<const wchar_t*>(w.c_str());
}

// A null array becomes empty, and only one-dimensional arrays are read, from lo to hi inclusive.
// For an empty array, say lo 0 and hi -1, the loop runs zero times and yields an empty string
// array. The lower bound is not kept.
HRESULT fromStringArray(SAFEARRAY* sa, VARTYPE elem, com::Variant& out) {
    if (!sa) {
        out = com::Variant();
        return S_OK;
    }
    if (SafeArrayGetDim(sa) != 1) return DISP_E_TYPEMISMATCH;
    LONG lo = 0, hi = -1;
    if (FAILED(SafeArrayGetLBound(sa, 1, &lo)) || FAILED(SafeArrayGetUBound(sa, 1, &hi)))
        return DISP_E_TYPEMISMATCH;
    std::vector<std::string> items;
    for (LONG i = lo; i <= hi; ++i) {
        if (elem == VT_BSTR) {
            BSTR b = nullptr;
            // SafeArrayGetElement hands back its own copy of the string, so it is freed once
            // converted.
            if (FAILED(SafeArrayGetElement(sa, &i, &b))) return DISP_E_TYPEMISMATCH;
            items.push_back(utf8Of(b));
            SysFreeString(b);
        } else {
            VARIANT v;
            VariantInit(&v);
            if (FAILED(SafeArrayGetElement(sa, &i, &v))) return DISP_E_TYPEMISMATCH;
            const bool texto = V_VT(&v) == VT_BSTR;
            if (texto) items.push_back(utf8Of(V_BSTR(&v)));
            // The copy is cleared before the type check, so a non-string element fails without
            // leaking it.
            VariantClear(&v);
            if (!texto) return DISP_E_TYPEMISMATCH;
        }
    }
    out = com::Variant::fromStringArray(items);
    return S_OK;
}

} // namespace

BSTR toBstr(std::string_view utf8) {
    return toBstr(com::toWide(utf8));
}

BSTR toBstr(const com::WideString& wide) {
    // The length is passed explicitly, so embedded null characters survive the copy.
    return SysAllocStringLen(asWchar(wide), static_cast<UINT>(wide.size()));
}

com::WideString wideOf(const BSTR b) {
    if (!b) return {};
    // Length comes from SysStringLen rather than a terminator, matching how toBstr built it.
    return com::WideString(reinterpret_cast<const char16_t*>(b), SysStringLen(b));
}

std::string utf8Of(const BSTR b) {
    return com::fromWide(wideOf(b));
}

HRESULT fromVariant(const VARIANT& v, com::Variant& out) {
    out = com::Variant();
    const VARTYPE vt = V_VT(&v);
    // A reference to a variant is followed to its target; a null reference yields empty with S_OK.
    if (vt == (VT_BYREF | VT_VARIANT)) return V_VARIANTREF(&v) ? fromVariant(*V_VARIANTREF(&v), out) : S_OK;
    if (vt & VT_ARRAY) {
        const VARTYPE elem = vt & VT_TYPEMASK;
        // Arrays of any other element type are refused, whether by value or by reference.
        if (elem != VT_BSTR && elem != VT_VARIANT) return DISP_E_TYPEMISMATCH;
        SAFEARRAY* sa = (vt & VT_BYREF) ? (V_ARRAYREF(&v) ? *V_ARRAYREF(&v) : nullptr) : V_ARRAY(&v);
        return fromStringArray(sa, elem, out);
    }
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_ERROR:
        return S_OK;
    case VT_BOOL:
        // Any non-zero VARIANT_BOOL counts as true, not only VARIANT_TRUE.
        out = com::Variant::fromBool(V_BOOL(&v) != VARIANT_FALSE);
        return S_OK;
    case VT_BYREF | VT_BOOL:
        out = com::Variant::fromBool(V_BOOLREF(&v) && *V_BOOLREF(&v) != VARIANT_FALSE);
        return S_OK;
    case VT_BSTR:
        out = com::Variant::fromWide(wideOf(V_BSTR(&v)));
        return S_OK;
    case VT_BYREF | VT_BSTR:
        out = com::Variant::fromWide(V_BSTRREF(&v) ? wideOf(*V_BSTRREF(&v)) : com::WideString());
        return S_OK;
    case VT_DISPATCH:
        out = com::Variant::fromDispatch(wrapDispatch(V_DISPATCH(&v)));
        return S_OK;
    // QueryInterface adds a reference, which is released once wrapDispatch has taken its own. A
    // null unknown becomes a null dispatch.
    case VT_UNKNOWN: {
        ::IDispatch* d = nullptr;
        if (V_UNKNOWN(&v) &&
            FAILED(V_UNKNOWN(&v)->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d))))
            return DISP_E_TYPEMISMATCH;
        out = com::Variant::fromDispatch(wrapDispatch(d));
        if (d) d->Release();
        return S_OK;
    }
    default:
        break;
    }
    // Every other number: as a 32-bit integer when it fits, as automation coerces it.
    VARIANT n;
    VariantInit(&n);
    // Values that do not fit, such as a VT_I8 of 2^31, make VariantChangeType fail and are refused
    // as a mismatch.
    if (FAILED(VariantChangeType(&n, const_cast<VARIANT*>(&v), 0, VT_I4))) return DISP_E_TYPEMISMATCH;
    out = com::Variant::fromInt(V_I4(&n));
    return S_OK;
}

HRESULT toVariant(const com::Variant& v, VARIANT& out) {
    VariantInit(&out);
    // By-reference values go through OutgoingArgs, which gives them storage to point at.
    if (v.isByRef()) return E_INVALIDARG;
    if (const com::StringArray* arr = v.asStringArray()) {
        // The array keeps the portable lower bound; three items with lower bound 1 occupy indices
        // 1 to 3.
        SAFEARRAYBOUND bound{static_cast<ULONG>(arr->items.size()), arr->lowerBound};
        SAFEARRAY* sa = SafeArrayCreate(VT_BSTR, 1, &bound);
        if (!sa) return E_OUTOFMEMORY;
        for (std::size_t k = 0; k < arr->items.size(); ++k) {
            LONG index = arr->lowerBound + static_cast<LONG>(k);
            BSTR b = toBstr(arr->items[k]);
            const HRESULT hr = SafeArrayPutElement(sa, &index, b); // copies the string
            SysFreeString(b);
            if (FAILED(hr)) {
                // Destroying the array also frees the strings already put into it.
                SafeArrayDestroy(sa);
                return hr;
            }
        }
        V_VT(&out) = VT_ARRAY | VT_BSTR;
        V_ARRAY(&out) = sa;
        return S_OK;
    }
    switch (static_cast<com::VarType>(v.vt())) {
    case com::VarType::Empty:
        return S_OK;
    case com::VarType::I4:
        V_VT(&out) = VT_I4;
        V_I4(&out) = v.asInt();
        return S_OK;
    case com::VarType::Bool:
        V_VT(&out) = VT_BOOL;
        V_BOOL(&out) = v.asVariantBool();
        return S_OK;
    case com::VarType::BStr:
        V_VT(&out) = VT_BSTR;
        V_BSTR(&out) = toBstr(v.asWide());
        // A null BSTR counts as failure only when the text was not empty.
        return V_BSTR(&out) || v.asWide().empty() ? S_OK : E_OUTOFMEMORY;
    case com::VarType::Dispatch:
        V_VT(&out) = VT_DISPATCH;
        // exposeDispatch counts a reference for this VARIANT, which VariantClear later releases.
        V_DISPATCH(&out) = exposeDispatch(v.asDispatch());
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

// ---- Calls arriving from Windows ---------------------------------------------------------------------

HRESULT IncomingArgs::load(const DISPPARAMS* params, UINT* argErr) {
    params_ = com::DispParams();
    ints_.clear();
    strings_.clear();
    if (!params) return S_OK;
    // More named arguments than arguments in all is a malformed call.
    if (params->cNamedArgs > params->cArgs) return E_INVALIDARG;
    for (UINT k = 0; k < params->cArgs; ++k) {
        VARIANT& v = params->rgvarg[k];
        // A by-reference variant holding a scalar is a by-reference slot of that scalar.
        VARIANT* inner = V_VT(&v) == (VT_BYREF | VT_VARIANT) ? V_VARIANTREF(&v) : nullptr;
        // A by-reference VARIANT wrapping a scalar is read as a by-reference slot of that scalar;
        // for example, one holding VT_I4 takes the integer branch.
        const VARTYPE vt = inner ? (V_VT(inner) | VT_BYREF) : V_VT(&v);
        com::Variant value;
        if (vt == (VT_BYREF | VT_BOOL)) {
            // Booleans point straight at the caller's storage, so no copy or writeBack is needed.
            VARIANT_BOOL* slot = inner ? &V_BOOL(inner) : V_BOOLREF(&v);
            value = com::Variant::byRefBool(slot);
        } else if (vt == (VT_BYREF | VT_I4)) {
            LONG* slot = inner ? &V_I4(inner) : V_I4REF(&v);
            // std::list keeps each element's address fixed as more are added, so the pointer given
            // to the Variant stays valid.
            auto& copy = ints_.emplace_back(slot, static_cast<std::int32_t>(*slot));
            value = com::Variant::byRefInt(&copy.second);
        } else if (vt == (VT_BYREF | VT_BSTR)) {
            BSTR* slot = inner ? &V_BSTR(inner) : V_BSTRREF(&v);
            auto& copy = strings_.emplace_back(slot, wideOf(*slot));
            value = com::Variant::byRefString(&copy.second);
        } else if (vt == (VT_BYREF | VT_DISPATCH)) {
            ::IDispatch** slot = inner ? &V_DISPATCH(inner) : V_DISPATCHREF(&v);
            if (!slot) {
                if (argErr) *argErr = k;
                return E_INVALIDARG;
            }
            auto& copy = objects_.emplace_back(slot, wrapDispatch(*slot));
            value = com::Variant::byRefDispatch(&copy.second);
        } else {
            // Arguments keep rgvarg order, and on failure k is that same position.
            const HRESULT hr = fromVariant(v, value);
            if (FAILED(hr)) {
                if (argErr) *argErr = k;
                return hr;
            }
        }
        params_.args.push_back(std::move(value));
    }
    for (UINT k = 0; k < params->cNamedArgs; ++k)
        params_.namedArgs.push_back(params->rgdispidNamedArgs[k]);
    return S_OK;
}

void IncomingArgs::writeBack() {
    // Integers are written back whether or not the callee changed them.
    for (auto& [slot, value] : ints_)
        *slot = value;
    // The caller owns what an in/out object slot holds: the object it passed in is released when the callee
    // put another one there.
    for (auto& [slot, value] : objects_) {
        // wrapDispatch unwraps this module's own objects to the same shared_ptr, so an unchanged
        // object compares equal and the caller's reference is left alone.
        if (wrapDispatch(*slot) == value) continue;
        ::IDispatch* nuevo = exposeDispatch(value);
        if (*slot) (*slot)->Release();
        *slot = nuevo;
    }
    for (auto& [slot, value] : strings_) {
        // Unchanged strings keep their original BSTR.
        if (wideOf(*slot) == value) continue;
        BSTR nuevo = toBstr(value);
        // If allocation fails, the caller keeps its old string.
        if (!nuevo) continue;
        SysFreeString(*slot);
        *slot = nuevo;
    }
}

// ---- Calls made to Windows objects -------------------------------------------------------------------

OutgoingArgs::~OutgoingArgs() {
    // Clearing a by-reference VARIANT does not free its target; those temporaries are freed from
    // refs_ below.
    for (VARIANT& v : args_)
        VariantClear(&v);
    for (RefSlot& r : refs_) {
        SysFreeString(r.s);
        if (r.d) r.d->Release();
    }
}

HRESULT OutgoingArgs::load(const com::DispParams& params) {
    // Every slot is initialised first, so the destructor can clear all of them even when load
    // stops part way.
    args_.assign(params.args.size(), VARIANT{});
    for (VARIANT& v : args_)
        VariantInit(&v);
    for (std::size_t k = 0; k < params.args.size(); ++k) {
        const com::Variant& a = params.args[k];
        VARIANT& v = args_[k];
        if (!a.isByRef()) {
            const HRESULT hr = toVariant(a, v);
            if (FAILED(hr)) return hr;
            continue;
        }
        // A list again, so the &r.b, &r.i, &r.s and &r.d that the VARIANTs point at stay valid.
        RefSlot& r = refs_.emplace_back(RefSlot{&a});
        switch (a.vt() & ~VT_BYREF) {
        case VT_BOOL:
            r.b = a.asVariantBool();
            V_VT(&v) = VT_BYREF | VT_BOOL;
            V_BOOLREF(&v) = &r.b;
            break;
        case VT_I4:
            r.i = a.asInt();
            V_VT(&v) = VT_BYREF | VT_I4;
            V_I4REF(&v) = &r.i;
            break;
        case VT_DISPATCH:
            r.d = exposeDispatch(a.asDispatch());
            V_VT(&v) = VT_BYREF | VT_DISPATCH;
            V_DISPATCHREF(&v) = &r.d;
            break;
        // Any other by-reference kind travels as a string.
        default:
            r.s = toBstr(a.asWide());
            V_VT(&v) = VT_BYREF | VT_BSTR;
            V_BSTRREF(&v) = &r.s;
            break;
        }
    }
    named_.assign(params.namedArgs.begin(), params.namedArgs.end());
    dp_.rgvarg = args_.empty() ? nullptr : args_.data();
    dp_.cArgs = static_cast<UINT>(args_.size());
    dp_.rgdispidNamedArgs = named_.empty() ? nullptr : named_.data();
    dp_.cNamedArgs = static_cast<UINT>(named_.size());
    return S_OK;
}

void OutgoingArgs::writeBack() {
    for (RefSlot& r : refs_) {
        // The type is read from the target again, so each temporary goes back through the same
        // branch it was sent with.
        switch (r.target->vt() & ~VT_BYREF) {
        case VT_BOOL:
            r.target->setBoolRef(r.b != VARIANT_FALSE);
            break;
        case VT_I4:
            r.target->setIntRef(static_cast<std::int32_t>(r.i));
            break;
        case VT_DISPATCH:
            r.target->setDispatchRef(wrapDispatch(r.d));
            break;
        default:
            r.target->setStringRef(utf8Of(r.s));
            break;
        }
    }
}

} // namespace orvex::win32

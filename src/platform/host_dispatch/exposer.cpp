/*
 * Publishes C++ host objects as IDispatch objects that late-bound callers can use. The same
 * interface table yields a Row per member for each interface. names<T>() folds those rows into a
 * name list in which DISPID n is entry n - 1, so a get and a put of one property share a name.
 * Exposed<T>::Invoke chooses the put or get row depending on whether a DISPID_PROPERTYPUT named
 * argument is present. It gathers the arguments, lets the row's lambda convert them through In<>
 * and its result through toVariant, and maps exceptions either to an HRESULT with ExcepInfo or,
 * for Update, to false plus GetLastError text. expose and exposedObject wrap and unwrap.
 */
#include "platform/host_dispatch/exposer.hpp"

#include "platform/host_dispatch/crossing.hpp"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace orvex::host_dispatch {

namespace {

using com::DispId;
using com::HRESULT;
using com::Variant;

// The source named in the ExcepInfo of a failing call.
constexpr const char* kErrorSource = "EA";

// ---- results: a C++ value as the Variant the caller receives ----------------------------------------------
Variant toVariant(std::int32_t v) {
    return Variant::fromInt(v);
}
Variant toVariant(bool v) {
    return Variant::fromBool(v);
}
Variant toVariant(const std::string& v) {
    return Variant::fromString(v);
}
Variant toVariant(ea::ObjectType v) {
    return Variant::fromInt(static_cast<std::int32_t>(v));
}
// A result that is itself an IDispatch-derived host object is exposed in turn, so callers receive
// a wrapper and not the C++ object.
template <class T> Variant toVariant(const std::shared_ptr<T>& v) {
    if constexpr (std::is_base_of_v<com::IDispatch, T>)
        return Variant::fromDispatch(expose(v));
    else // a tab's control: handed over as it is
        return Variant::fromDispatch(std::dynamic_pointer_cast<com::IDispatch>(v));
}

// ---- arguments: a Variant as the parameter the member takes -----------------------------------------------
template <class P> struct In;
// Each In converts its Variant in the constructor, so a bad argument throws InvokeRefused before
// the member runs.
template <> struct In<std::int32_t> {
    explicit In(const Variant& v) : value(readInt(v)) {}
    std::int32_t get() const { return value; }
    void finish(const Variant&) {}
    std::int32_t value;
};
template <> struct In<bool> {
    explicit In(const Variant& v) : value(readBool(v)) {}
    bool get() const { return value; }
    void finish(const Variant&) {}
    bool value;
};
template <> struct In<const std::string&> {
    explicit In(const Variant& v) : value(readString(v)) {}
    const std::string& get() const { return value; }
    void finish(const Variant&) {}
    std::string value;
};
// An object argument: a published object reaches the member as the object it publishes.
template <> struct In<const ea::DispatchPtr&> {
    explicit In(const Variant& v) : value(readDispatch(v)) {
        // An object that is not a wrapper reaches the member as it is.
        if (auto inner = exposedObject(value)) value = inner;
    }
    const ea::DispatchPtr& get() const { return value; }
    void finish(const Variant&) {}
    ea::DispatchPtr value;
};
// An out argument: the member's object is published into the caller's slot.
template <> struct In<ea::DispatchPtr&> {
    // Checks only that the caller gave a by-reference object slot; value starts null for the
    // member to fill.
    explicit In(const Variant& v) { readDispatchSlot(v); }
    ea::DispatchPtr& get() { return value; }
    // After the member returns, its object is exposed and written into the caller's slot.
    void finish(const Variant& slot) { slot.setDispatchRef(expose(value)); }
    ea::DispatchPtr value;
};

// One call being served: the arguments in the member's parameter order, and where the result goes.
struct Call {
    std::vector<const Variant*> args;
    Variant* result = nullptr;

    const Variant& arg(std::size_t i) const { return *args[i]; }
    // A void member runs only for its effect; a result is converted in any case but kept only when
    // the caller supplied a place.
    template <class R, class F> void give(F&& member) {
        if constexpr (std::is_void_v<R>) {
            member();
        } else {
            Variant v = toVariant(member());
            if (result != nullptr) *result = std::move(v);
        }
    }
};

// One member of interface T: its automation name, kind, declared parameter count, and a
// captureless lambda that runs it.
template <class T> struct Row {
    const char* name;
    Kind kind;
    std::size_t arity;
    void (*run)(T& object, Call& call);
};

// clang-format off
#define ORVEX_EXPOSE0(K, R, M, N)                                                                          \
    Row<Self>{N, Kind::K, 0, [](Self& o, Call& c) { c.give<Cpp<R>>([&]() -> Cpp<R> { return o.M(); }); }},
// Arguments are converted before the call and finished after it. If the member throws, finish is
// never reached, so an out slot stays untouched.
#define ORVEX_EXPOSE1(K, R, M, N, A1)                                                                      \
    Row<Self>{N, Kind::K, 1, [](Self& o, Call& c) {                                                        \
        In<A1> a1(c.arg(0));                                                                               \
        c.give<Cpp<R>>([&]() -> Cpp<R> { return o.M(a1.get()); });                                         \
        a1.finish(c.arg(0));                                                                               \
    }},
#define ORVEX_EXPOSE2(K, R, M, N, A1, A2)                                                                  \
    Row<Self>{N, Kind::K, 2, [](Self& o, Call& c) {                                                        \
        In<A1> a1(c.arg(0));                                                                               \
        In<A2> a2(c.arg(1));                                                                               \
        c.give<Cpp<R>>([&]() -> Cpp<R> { return o.M(a1.get(), a2.get()); });                              \
        a1.finish(c.arg(0));                                                                               \
        a2.finish(c.arg(1));                                                                               \
    }},
// clang-format on

template <class T> const std::vector<Row<T>>& rows();
#define ORVEX_EXPOSE_ROWS(I, TABLE, OT)                                                                      \
    template <> const std::vector<Row<ea::I>>& rows<ea::I>() {                                               \
        using Self = ea::I;                                                                                  \
        static const std::vector<Row<Self>> table = {TABLE(ORVEX_EXPOSE0, ORVEX_EXPOSE1, ORVEX_EXPOSE2)};    \
        return table;                                                                                        \
    }
ORVEX_HOST_INTERFACES(ORVEX_EXPOSE_ROWS)
#undef ORVEX_EXPOSE_ROWS

// The names of an interface: DISPID n is names[n - 1], with the rows that serve its get (or method call) and
// its put; the two names every object answers come last.
constexpr int kNoRow = -1;
constexpr int kObjectTypeRow = -2;
constexpr int kGetLastErrorRow = -3;
struct Name {
    std::string name;
    int get = kNoRow;
    int put = kNoRow;
};

// Built once per interface. A Put row fills its name's put slot and any other kind fills get, with
// a later row of the same slot replacing an earlier one. For example, rows Name get (0), Name put
// (1) and Update (2) give Name{0,1}, Update{2}, ObjectType and GetLastError as DISPIDs 1 to 4.
template <class T> const std::vector<Name>& names() {
    static const std::vector<Name> table = [] {
        std::vector<Name> out;
        const auto& all = rows<T>();
        for (std::size_t i = 0; i < all.size(); ++i) {
            auto it =
                std::find_if(out.begin(), out.end(), [&](const Name& n) { return n.name == all[i].name; });
            if (it == out.end()) it = out.insert(out.end(), Name{all[i].name});
            (all[i].kind == Kind::Put ? it->put : it->get) = static_cast<int>(i);
        }
        // These two fill only the get slot, so a put to either finds kNoRow and answers
        // DISP_E_MEMBERNOTFOUND.
        out.push_back(Name{"ObjectType", kObjectTypeRow});
        out.push_back(Name{"GetLastError", kGetLastErrorRow});
        return out;
    }();
    return table;
}

// A base shared by every Exposed<T>, so expose and exposedObject can recognise a wrapper of any
// interface.
class ExposedBase {
public:
    virtual ~ExposedBase() = default;
    virtual ea::DispatchPtr inner() const = 0;
};

template <class T> class Exposed final : public com::IDispatch, public ExposedBase {
public:
    explicit Exposed(std::shared_ptr<T> object) : object_(std::move(object)) {}

    ea::DispatchPtr inner() const override { return object_; }

    HRESULT GetIDsOfNames(const std::string& name, DispId& id) override {
        const auto& all = names<T>();
        for (std::size_t i = 0; i < all.size(); ++i) {
            // The name match ignores case, and the first entry in table order wins.
            if (equalsIgnoringCase(all[i].name, name)) {
                id = static_cast<DispId>(i + 1);
                return com::S_OK;
            }
        }
        id = -1;
        return com::DISP_E_UNKNOWNNAME;
    }

    HRESULT Invoke(DispId id, const com::DispParams& params, Variant* result,
                   com::ExcepInfo* excep) override {
        const auto& all = names<T>();
        // DISPIDs start at 1, so 0, negative values and values past the last name are unknown
        // members.
        if (id < 1 || static_cast<std::size_t>(id) > all.size()) return com::DISP_E_MEMBERNOTFOUND;
        const Name& name = all[static_cast<std::size_t>(id - 1)];
        // A call counts as a put exactly when DISPID_PROPERTYPUT is among its named arguments.
        const bool put = std::find(params.namedArgs.begin(), params.namedArgs.end(), kDispIdPropertyPut) !=
                         params.namedArgs.end();
        const int row = put ? name.put : name.get;
        if (row == kObjectTypeRow || row == kGetLastErrorRow) {
            // The two built-in names take no arguments.
            if (!params.args.empty()) return com::DISP_E_BADPARAMCOUNT;
            if (result != nullptr)
                *result = row == kObjectTypeRow ? Variant::fromInt(IfaceOf<T>::objectType)
                                                : Variant::fromString(lastError_);
            return com::S_OK;
        }
        if (row == kNoRow) return com::DISP_E_MEMBERNOTFOUND;
        const Row<T>& member = rows<T>()[static_cast<std::size_t>(row)];
        Call call;
        call.result = result;
        // Argument count errors are returned before the member runs, and the object is left
        // untouched.
        if (HRESULT hr = gather(member, put, params, call.args); com::Failed(hr)) return hr;
        try {
            member.run(*object_, call);
            if (member.kind == Kind::Update) lastError_.clear();
            return com::S_OK;
        } catch (const InvokeRefused& r) {
            return r.hr;
        } catch (const std::exception& e) {
            return failed(member, e.what(), result, excep);
        } catch (...) {
            return failed(member, "the host failed unexpectedly", result, excep);
        }
    }

private:
    // The arguments of `member` in its parameter order: a put's new value is its last parameter.
    static HRESULT gather(const Row<T>& member, bool put, const com::DispParams& params,
                          std::vector<const Variant*>& args) {
        // A put's last parameter is the new value, so the positional count is one less. For
        // example, a put with arity 1 takes no positional arguments.
        const std::size_t declared = put ? member.arity - 1 : member.arity;
        if (params.positionalCount() > declared) return com::DISP_E_BADPARAMCOUNT;
        const std::size_t named = std::min(params.namedArgs.size(), params.args.size());
        // A named argument other than DISPID_PROPERTYPUT must name a parameter position below the
        // declared count.
        for (std::size_t i = 0; i < named; ++i) {
            const DispId position = params.namedArgs[i];
            if (position != kDispIdPropertyPut &&
                (position < 0 || static_cast<std::size_t>(position) >= declared))
                return com::DISP_E_BADPARAMCOUNT;
        }
        for (std::size_t i = 0; i < declared; ++i) {
            // Each declared parameter is looked up by position, and one that is absent fails the
            // whole call.
            const Variant* a = params.argument(static_cast<DispId>(i));
            if (a == nullptr) return com::DISP_E_BADPARAMCOUNT;
            args.push_back(a);
        }
        if (put) args.push_back(putValue(params));
        return com::S_OK;
    }
    static const Variant* putValue(const com::DispParams& params) {
        for (std::size_t i = 0; i < params.namedArgs.size() && i < params.args.size(); ++i)
            if (params.namedArgs[i] == kDispIdPropertyPut) return &params.args[i];
        return nullptr;
    }

    // The member raised an error: an Update answers false and keeps the text; anything else is an exception.
    HRESULT failed(const Row<T>& member, const std::string& text, Variant* result, com::ExcepInfo* excep) {
        // A failing Update answers false with S_OK and keeps the text for GetLastError. This
        // matches what the adapter expects from a host whose Update refuses.
        if (member.kind == Kind::Update) {
            lastError_ = text;
            if (result != nullptr) *result = Variant::fromBool(false);
            return com::S_OK;
        }
        // Any other member failure is reported as DISP_E_EXCEPTION, with the text as the ExcepInfo
        // description and E_FAIL as its code.
        if (excep != nullptr) {
            excep->source = kErrorSource;
            excep->description = text;
            excep->scode = com::E_FAIL;
        }
        return com::DISP_E_EXCEPTION;
    }

    std::shared_ptr<T> object_;
    std::string lastError_;
};

} // namespace

std::shared_ptr<com::IDispatch> expose(const std::shared_ptr<com::IDispatch>& object) {
    // An object that is already a wrapper is returned as it is, so a round trip never wraps twice.
    if (!object || dynamic_cast<ExposedBase*>(object.get()) != nullptr) return object;
#define ORVEX_EXPOSE_AS(I, TABLE, OT)                                                                        \
    if (auto as = std::dynamic_pointer_cast<ea::I>(object)) return std::make_shared<Exposed<ea::I>>(as);
    // The first interface in table order that the object implements chooses the wrapper; an object
    // implementing none is returned unchanged.
    ORVEX_HOST_INTERFACES(ORVEX_EXPOSE_AS)
#undef ORVEX_EXPOSE_AS
    return object;
}

std::shared_ptr<com::IDispatch> exposedObject(const std::shared_ptr<com::IDispatch>& published) {
    // Gives the published object behind a wrapper; anything else, including null, gives null.
    auto* base = dynamic_cast<ExposedBase*>(published.get());
    return base != nullptr ? base->inner() : nullptr;
}

} // namespace orvex::host_dispatch

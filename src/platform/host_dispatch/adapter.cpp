/*
 * Implements each host interface by late binding over a host object that is reached only through
 * IDispatch. Every generated adapter method wraps its arguments in Out<>, and LateBound::call
 * turns them into Variants. invoke resolves the member's DISPID through the shared DispIdCache,
 * builds the DispParams, calls Invoke and turns any failure into ea::HostError. Each Out then
 * finishes, which is how out arguments get their adapted objects, and back<R> converts the result.
 * Any object in that result is adapted again through adaptAs, so the whole object graph shares one
 * cache. adaptRepository is the entry point, and adaptedObject unwraps an adapter.
 */
#include "platform/host_dispatch/adapter.hpp"

#include "platform/host_dispatch/crossing.hpp"

#include <cstdio>
#include <type_traits>
#include <vector>

namespace orvex::host_dispatch {

using com::DispId;
using com::HRESULT;
using com::Variant;

// ids_ is sized on first use to kIfaceCount + 1, so Iface::None also has a slot. Lookups go
// through std::less<> with a string_view, so a cached name is found without building a
// std::string.
com::DispId DispIdCache::resolve(int iface, const char* name, com::IDispatch& object) {
    if (ids_.empty()) ids_.resize(static_cast<std::size_t>(kIfaceCount) + 1);
    auto& names = ids_.at(static_cast<std::size_t>(iface));
    if (auto it = names.find(std::string_view(name)); it != names.end()) return it->second;
    DispId id = -1;
    const HRESULT hr = object.GetIDsOfNames(name, id);
    // A failed lookup throws and nothing is cached, so a later call for the same name asks the
    // host again.
    if (com::Failed(hr)) {
        std::string member = ifaceName(static_cast<Iface>(iface));
        // "IDualElement" becomes "Element" for the message.
        if (member.rfind("IDual", 0) == 0) member = member.substr(5);
        throw ea::HostError("the host does not know " + member + "." + name + " (" +
                            com::hresultToString(hr) + ")");
    }
    // Only a successful lookup is stored and counted, so size() equals the number of GetIDsOfNames
    // calls that succeeded.
    names.emplace(name, id);
    ++size_;
    return id;
}

std::size_t DispIdCache::size() const {
    return size_;
}

namespace {

// Declared ahead because LateBound::adapt needs it before the adapter classes it creates are
// defined.
ea::DispatchPtr adaptAs(Iface iface, ea::DispatchPtr raw, const std::shared_ptr<DispIdCache>& cache,
                        Iface items = Iface::None);

// Maps a result type Items<Item> to the interface of its items; every other result type maps to
// None.
template <class R> struct ItemsOf { static constexpr Iface value = Iface::None; };
template <class Item> struct ItemsOf<Items<Item>> { static constexpr Iface value = IfaceOf<Item>::value; };

// What every adapted object is: the host's object, the interface it is adapted as, and for a collection
// the interface of its items.
class LateBound {
public:
    LateBound(ea::DispatchPtr raw, std::shared_ptr<DispIdCache> cache, Iface iface, Iface items)
        : raw_(std::move(raw)), cache_(std::move(cache)), iface_(iface), items_(items) {}
    virtual ~LateBound() = default;
    LateBound(const LateBound&) = delete;
    LateBound& operator=(const LateBound&) = delete;

    const ea::DispatchPtr& raw() const { return raw_; }
    // Passes this object's cache on, so every object reached from one repository resolves names in
    // the same cache.
    ea::DispatchPtr adapt(Iface iface, ea::DispatchPtr raw, Iface items = Iface::None) const {
        return adaptAs(iface, std::move(raw), cache_, items);
    }

protected:
    // Builds one Variant per held Out in argument order and invokes the host. It then lets each
    // Out finish with the call's result, left to right, and only after that converts the result.
    template <class R, class... Held> Cpp<R> call(Kind kind, const char* name, Held&... held) {
        Variant result = invoke(kind, name, {held.variant()...});
        (held.finish(result, *this), ...);
        return back<R>(result);
    }

private:
    // "Element.Name" for the messages.
    std::string member(const char* name) const {
        std::string i = ifaceName(iface_);
        if (i.rfind("IDual", 0) == 0) i = i.substr(5);
        return i + "." + name;
    }

    Variant invoke(Kind kind, const char* name, std::vector<Variant> args) {
        if (!raw_) throw ea::HostError("the host's " + member(name) + " has no object");
        const DispId id = cache_->resolve(static_cast<int>(iface_), name, *raw_);
        com::DispParams params;
        // For a put, the last argument is the new value and goes as the named DISPID_PROPERTYPUT
        // argument, while any earlier ones stay positional. A put with one argument therefore
        // sends only the named value.
        if (kind == Kind::Put && !args.empty()) {
            Variant value = std::move(args.back());
            args.pop_back();
            params = com::DispParams::withNamed(std::move(args), {{kDispIdPropertyPut, std::move(value)}});
        } else {
            params = com::DispParams::positional(std::move(args));
        }
        Variant result;
        com::ExcepInfo excep;
        const HRESULT hr = raw_->Invoke(id, params, &result, &excep);
        if (com::Failed(hr)) {
            // A DISP_E_EXCEPTION that carries a description becomes that text alone. Any other
            // failure, or one without a description, names the member and the HRESULT.
            if (hr == com::DISP_E_EXCEPTION && !excep.description.empty())
                throw ea::HostError(excep.description);
            throw ea::HostError(member(name) + " failed (" + com::hresultToString(hr) + ")");
        }
        // An Update that succeeds as a call but returns false is still a failure, explained by the
        // object's GetLastError.
        if (kind == Kind::Update && !result.asBool()) throw ea::HostError(lastError(name));
        return result;
    }

    // Why the host refused an Update, as the object tells it.
    std::string lastError(const char* name) {
        Variant text;
        com::ExcepInfo excep;
        // If GetLastError cannot be resolved, fails, or returns empty text, the generic message
        // below is used instead of a second error.
        try {
            const DispId id = cache_->resolve(static_cast<int>(iface_), "GetLastError", *raw_);
            if (com::Succeeded(raw_->Invoke(id, {}, &text, &excep)) && !text.asString().empty())
                return text.asString();
        } catch (const ea::HostError&) {
        }
        return "the host did not save the item (" + member(name) + " answered false)";
    }

    // The conversion is chosen at compile time from the C++ result type of the table row.
    template <class R> Cpp<R> back(const Variant& v) const {
        using C = Cpp<R>;
        if constexpr (std::is_void_v<C>) {
            return;
        } else if constexpr (std::is_same_v<C, std::int32_t>) {
            return v.asInt();
        } else if constexpr (std::is_same_v<C, bool>) {
            return v.asBool();
        } else if constexpr (std::is_same_v<C, std::string>) {
            return v.asString();
        } else if constexpr (std::is_same_v<C, ea::ObjectType>) {
            return static_cast<ea::ObjectType>(v.asInt());
        } else if constexpr (std::is_same_v<C, ea::DispatchPtr>) {
            // items_ is None for an object that is not a collection; adaptAs then hands the host's
            // object back unadapted.
            return adapt(items_, v.asDispatch()); // an item of this collection
        } else if constexpr (std::is_same_v<C, std::shared_ptr<com::IUnknown>>) {
            return v.asDispatch(); // a tab's control, not a host object
        } else if constexpr (!std::is_same_v<R,
                                             C>) { // Items<...>: a collection and the interface of its items
            return std::dynamic_pointer_cast<ea::IDualCollection>(
                adapt(Iface::IDualCollection, v.asDispatch(), ItemsOf<R>::value));
        } else {
            using T = typename C::element_type;
            // Any other pointer result is adapted as the interface of its pointee; a null object
            // from the host stays null.
            return std::dynamic_pointer_cast<T>(adapt(IfaceOf<T>::value, v.asDispatch()));
        }
    }
    ea::DispatchPtr raw_;
    std::shared_ptr<DispIdCache> cache_;
    Iface iface_;
    Iface items_;
};

// ---- arguments: a parameter as the Variant the host receives
// -----------------------------------------------
template <class P> struct Out;
// Each Out gives the Variant sent to the host and may act on the call's result afterwards in
// finish; the value arguments do nothing there.
template <> struct Out<std::int32_t> {
    explicit Out(std::int32_t v) : value(Variant::fromInt(v)) {}
    const Variant& variant() const { return value; }
    void finish(const Variant&, const LateBound&) {}
    Variant value;
};
template <> struct Out<bool> {
    explicit Out(bool v) : value(Variant::fromBool(v)) {}
    const Variant& variant() const { return value; }
    void finish(const Variant&, const LateBound&) {}
    Variant value;
};
template <> struct Out<const std::string&> {
    explicit Out(const std::string& v) : value(Variant::fromString(v)) {}
    const Variant& variant() const { return value; }
    void finish(const Variant&, const LateBound&) {}
    Variant value;
};
// An object argument: an adapted object goes to the host as the host's own object.
template <> struct Out<const ea::DispatchPtr&> {
    explicit Out(const ea::DispatchPtr& v) {
        auto host = adaptedObject(v);
        // An object that is not one of these adapters goes to the host as it is.
        value = Variant::fromDispatch(host ? host : v);
    }
    const Variant& variant() const { return value; }
    void finish(const Variant&, const LateBound&) {}
    Variant value;
};
// An out argument: the host writes its object into a slot, adapted as the object type the call returned.
template <> struct Out<ea::DispatchPtr&> {
    explicit Out(ea::DispatchPtr& target) : target(target) {}
    // The host writes into slot by reference. The Out lives in the generated method's frame for
    // the whole call, so the slot outlives Invoke.
    Variant variant() { return Variant::byRefDispatch(&slot); }
    void finish(const Variant& result, const LateBound& self) {
        // The call's result is read as an object type number. When that number matches no
        // interface, the target gets the raw object unadapted.
        const Iface iface = ifaceOfObjectType(result.asInt());
        target = iface == Iface::None ? slot : self.adapt(iface, slot);
    }
    ea::DispatchPtr& target;
    ea::DispatchPtr slot;
};

// clang-format off
#define ORVEX_ADAPT0(K, R, M, N)                                                                           \
    Cpp<R> M() override { return call<R>(Kind::K, N); }
// Each table row expands to one override that wraps every argument in Out<A> and calls the host
// member named N with the kind K.
#define ORVEX_ADAPT1(K, R, M, N, A1)                                                                       \
    Cpp<R> M(A1 a1) override {                                                                             \
        Out<A1> x1(a1);                                                                                    \
        return call<R>(Kind::K, N, x1);                                                                    \
    }
#define ORVEX_ADAPT2(K, R, M, N, A1, A2)                                                                   \
    Cpp<R> M(A1 a1, A2 a2) override {                                                                      \
        Out<A1> x1(a1);                                                                                    \
        Out<A2> x2(a2);                                                                                    \
        return call<R>(Kind::K, N, x1, x2);                                                                \
    }
// One final adapter class per host interface, deriving from that interface and from LateBound.
#define ORVEX_ADAPTER_CLASS(I, TABLE, OT)                                                                  \
    class I##Adapter final : public ea::I, public LateBound {                                              \
    public:                                                                                                \
        I##Adapter(ea::DispatchPtr raw, std::shared_ptr<DispIdCache> cache, Iface items)                   \
            : LateBound(std::move(raw), std::move(cache), Iface::I, items) {}                              \
        TABLE(ORVEX_ADAPT0, ORVEX_ADAPT1, ORVEX_ADAPT2)                                                    \
    };
// clang-format on
ORVEX_HOST_INTERFACES(ORVEX_ADAPTER_CLASS)
#undef ORVEX_ADAPTER_CLASS

ea::DispatchPtr adaptAs(Iface iface, ea::DispatchPtr raw, const std::shared_ptr<DispIdCache>& cache,
                        Iface items) {
    // A null host object gives a null adapter, never an adapter with nothing behind it.
    if (!raw) return nullptr;
    switch (iface) {
#define ORVEX_ADAPT_AS(I, TABLE, OT)                                                                         \
    case Iface::I:                                                                                           \
        return std::make_shared<I##Adapter>(std::move(raw), cache, items);
        ORVEX_HOST_INTERFACES(ORVEX_ADAPT_AS)
#undef ORVEX_ADAPT_AS
    case Iface::None:
        break;
    }
    // Iface::None and any unmatched value return the host's object as it is.
    return raw;
}

} // namespace

ea::RepositoryPtr adaptRepository(const std::shared_ptr<com::IDispatch>& host,
                                  std::shared_ptr<DispIdCache> cache) {
    if (!host) return nullptr;
    // Without a given cache each repository gets its own; a caller that passes one shares DISPIDs
    // across repositories of the same host.
    if (!cache) cache = std::make_shared<DispIdCache>();
    return std::dynamic_pointer_cast<ea::IDualRepository>(adaptAs(Iface::IDualRepository, host, cache));
}

std::shared_ptr<com::IDispatch> adaptedObject(const std::shared_ptr<com::IDispatch>& adapted) {
    // Only LateBound adapters are recognised; any other object, and null, give null.
    auto* late = dynamic_cast<LateBound*>(adapted.get());
    return late != nullptr ? late->raw() : nullptr;
}

} // namespace orvex::host_dispatch

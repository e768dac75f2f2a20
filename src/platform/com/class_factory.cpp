/*
 * Keeps a map from a case-folded ProgID to an entry holding the ProgID as registered, an optional
 * CLSID and a creator function, and turns either kind of key into a new object. Both
 * createInstance overloads clear the output, find the entry and pass it to run. run calls the
 * creator and turns a throw or a null result into E_FAIL, leaving a description in the thread's
 * error info. create wraps createInstance and throws through check. classFactory answers the
 * factory of the innermost live ScopedClassFactory, else a function-local process factory, so
 * scopes must end in reverse order of creation.
 */
#include "platform/com/class_factory.hpp"

#include "platform/com/error_info.hpp"
#include "platform/com/wide.hpp"

#include <exception>

namespace orvex::com {

void ClassFactory::registerClass(const std::string& progId, const Guid& clsid, Creator creator) {
    // Registering a name that folds to an existing key replaces that entry, CLSID included; the
    // spelling given here is kept for error messages.
    classes_[foldCase(progId)] = Entry{progId, clsid, std::move(creator)};
}

void ClassFactory::registerClass(const std::string& progId, Creator creator) {
    // An entry without a CLSID can be created by ProgID only; the CLSID overload of createInstance
    // never matches it.
    classes_[foldCase(progId)] = Entry{progId, std::nullopt, std::move(creator)};
}

bool ClassFactory::unregisterClass(std::string_view progId) {
    return classes_.erase(foldCase(progId)) > 0;
}

bool ClassFactory::isRegistered(std::string_view progId) const {
    return classes_.count(foldCase(progId)) > 0;
}

std::optional<Guid> ClassFactory::clsidOf(std::string_view progId) const {
    const auto it = classes_.find(foldCase(progId));
    return it == classes_.end() ? std::nullopt : it->second.clsid;
}

HRESULT ClassFactory::run(const Entry& entry, std::shared_ptr<IUnknown>& out) const {
    try {
        // An empty creator is treated like one returning null and ends in E_FAIL below.
        out = entry.creator ? entry.creator() : nullptr;
    } catch (const std::exception& e) {
        // Cleared so that the caller never keeps a partial result after a throw; only
        // std::exception is caught, anything else propagates.
        out.reset();
        setErrorInfo({std::string("cannot create ") + entry.progId + ": " + e.what(), entry.progId});
        return E_FAIL;
    }
    // Covers both a creator that returned null and an empty creator.
    if (!out) {
        setErrorInfo({"cannot create " + entry.progId, entry.progId});
        return E_FAIL;
    }
    return S_OK;
}

HRESULT ClassFactory::createInstance(std::string_view progId, std::shared_ptr<IUnknown>& out) const {
    out.reset();
    const auto it = classes_.find(foldCase(progId));
    if (it == classes_.end()) {
        setErrorInfo({"class not registered: " + std::string(progId), std::string(progId)});
        return REGDB_E_CLASSNOTREG;
    }
    return run(it->second, out);
}

HRESULT ClassFactory::createInstance(const Guid& clsid, std::shared_ptr<IUnknown>& out) const {
    out.reset();
    // Linear walk in folded-ProgID order; when two entries share a CLSID, the one whose key sorts
    // first wins.
    for (const auto& [folded, entry] : classes_) {
        if (entry.clsid && *entry.clsid == clsid) return run(entry, out);
    }
    // The source is left empty because no ProgID is known for an unmatched CLSID.
    setErrorInfo({"class not registered: " + clsid.toString(), ""});
    return REGDB_E_CLASSNOTREG;
}

std::shared_ptr<IUnknown> ClassFactory::create(std::string_view progId) const {
    std::shared_ptr<IUnknown> out;
    // check prefers the description left in error info, so an unknown "A.B" throws "class not
    // registered: A.B" rather than "creating A.B failed (...)".
    check(createInstance(progId, out), "creating " + std::string(progId));
    return out;
}

std::shared_ptr<IUnknown> ClassFactory::create(const Guid& clsid) const {
    std::shared_ptr<IUnknown> out;
    check(createInstance(clsid, out), "creating " + clsid.toString());
    return out;
}

namespace {
ClassFactory* actual = nullptr;
} // namespace

ClassFactory& classFactory() {
    static ClassFactory processFactory;
    // No scoped factory is alive while actual is null.
    return actual ? *actual : processFactory;
}

// Remembers the factory in use so that nested scopes restore each other in turn.
ScopedClassFactory::ScopedClassFactory() : previous_(actual) {
    actual = &factory_;
}

ScopedClassFactory::~ScopedClassFactory() {
    actual = previous_;
}

} // namespace orvex::com

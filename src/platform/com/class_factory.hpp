#pragma once
// The class factory: how a ProgID (or CLSID) becomes a live object. The host's AddTab creates the panel
// control through it, and the add-in creates the panel's communicator through it. Each component registers
// its creatable classes at start-up.
#include "platform/com/guid.hpp"
#include "platform/com/hresult.hpp"
#include "platform/com/unknown.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::com {

using Creator = std::function<std::shared_ptr<IUnknown>()>;

class ClassFactory {
public:
    // Registers (or replaces) a creatable class. ProgIDs are matched without regard to case.
    void registerClass(const std::string& progId, const Guid& clsid, Creator creator);
    void registerClass(const std::string& progId, Creator creator);
    bool unregisterClass(std::string_view progId);
    bool isRegistered(std::string_view progId) const;
    std::optional<Guid> clsidOf(std::string_view progId) const;

    // REGDB_E_CLASSNOTREG for an unknown class; E_FAIL when the creator throws or returns nothing. A failure
    // leaves its description in the thread's error info.
    HRESULT createInstance(std::string_view progId, std::shared_ptr<IUnknown>& out) const;
    HRESULT createInstance(const Guid& clsid, std::shared_ptr<IUnknown>& out) const;
    // Same, throwing ComError on failure.
    std::shared_ptr<IUnknown> create(std::string_view progId) const;
    std::shared_ptr<IUnknown> create(const Guid& clsid) const;

private:
    struct Entry {
        std::string progId;
        std::optional<Guid> clsid;
        Creator creator;
    };
    HRESULT run(const Entry& entry, std::shared_ptr<IUnknown>& out) const;
    std::map<std::string, Entry> classes_; // folded ProgID -> entry
};

// The factory in use (what CoCreateInstance consults): the one of the innermost ScopedClassFactory, else the
// process-wide one.
ClassFactory& classFactory();

// A fresh, empty factory that is the one in use while this object lives (tests: the classes one test
// registers are not seen by another).
class ScopedClassFactory {
public:
    ScopedClassFactory();
    ~ScopedClassFactory();
    ScopedClassFactory(const ScopedClassFactory&) = delete;
    ScopedClassFactory& operator=(const ScopedClassFactory&) = delete;
    ClassFactory& factory() { return factory_; }

private:
    ClassFactory factory_;
    ClassFactory* previous_;
};

} // namespace orvex::com

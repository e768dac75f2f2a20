#pragma once
// The adapter implements the host interfaces (IDualRepository, IDualElement, ...) over a host that is reached
// only through com::IDispatch and the host's automation names (members.hpp):
// - each name is resolved with GetIDsOfNames once per interface and kept in a DispIdCache shared by every
//   object adapted from the same host; nothing else is kept: every get, put and call goes to the host;
// - a property put passes its value as the named argument DISPID_PROPERTYPUT, a get or a method call its
//   arguments positionally;
// - each object the host returns is adapted as the interface the table names (a collection's items as the
//   interface of its items, a selected item as the one its object type says);
// - a failing call becomes ea::HostError: the ExcepInfo description of DISP_E_EXCEPTION, the object's
//   GetLastError when an Update answers false, or a text naming the member and the HRESULT otherwise.
#include "interfaces/host.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvex::host_dispatch {

// The DISPIDs of the names already resolved, by interface. One per adapted host (DISPIDs belong to it).
class DispIdCache {
public:
    // The DISPID of `name` on interface number `iface`, asking `object` only the first time.
    com::DispId resolve(int iface, const char* name, com::IDispatch& object);
    // How many names have been resolved (each cost one GetIDsOfNames).
    std::size_t size() const;

private:
    std::vector<std::map<std::string, com::DispId, std::less<>>> ids_;
    std::size_t size_ = 0;
};

// The repository of a host reached through `host` (its Repository object); null for null. Every object
// reached from it shares `cache` (a new one when none is given).
ea::RepositoryPtr adaptRepository(const std::shared_ptr<com::IDispatch>& host,
                                  std::shared_ptr<DispIdCache> cache = nullptr);
// The host's object behind an adapted one; null when `adapted` is not an adapted object.
std::shared_ptr<com::IDispatch> adaptedObject(const std::shared_ptr<com::IDispatch>& adapted);

} // namespace orvex::host_dispatch

#pragma once
// What the DLL does with the Repository each host event passes, portable (the Linux tests run it through the
// controller as the DLL does):
// - the Repository (a host object reached only late-bound) becomes the host interfaces for that event: it
//   is adapted anew each time and nothing of it is kept between events by this module, while the DISPIDs of
//   the host's names are resolved once and kept for the module's lifetime;
// - the panel tab: when the host's AddTab gives no control that is this add-in's panel (the panel component
//   is not installed), the tab's control is the panel this module serves itself, so that commands still run
//   and their messages are kept there;
// - after EA_Disconnect the repository the controller kept from EA_FileOpen is released too, so that the
//   host holds the last reference to its objects.
#include "addin/controller/orvex.hpp"
#include "platform/host_dispatch/adapter.hpp"

#include <memory>

namespace orvex::win32 {

class EventHost {
public:
    // `cache` is shared by every event (a new one when none is given).
    explicit EventHost(std::shared_ptr<host_dispatch::DispIdCache> cache = nullptr);

    // The event's Repository as the host interfaces; null for null.
    ea::DispatchPtr repository(const ea::DispatchPtr& host) const;
    // The same for EA_FileOpen, where the controller keeps it: an object that does not know the repository's
    // names (GetIDsOfNames of GetPackageByID fails) is not a repository and gives null.
    ea::DispatchPtr openedRepository(const ea::DispatchPtr& host) const;
    const host_dispatch::DispIdCache& cache() const { return *cache_; }

    // After EA_Disconnect: the controller keeps no host object.
    static void releaseHost(addin::TOrvex& controller);

private:
    std::shared_ptr<host_dispatch::DispIdCache> cache_;
};

} // namespace orvex::win32

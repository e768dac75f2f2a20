#pragma once
// One wrapper per wrapped object while the wrapper lives, so that what crosses the relay twice compares
// equal on arrival (the add-in compares the models and spaces it is given).
#include <map>
#include <memory>
#include <mutex>

namespace orvex::panel_relay {

// `Wrapper` is made from a std::shared_ptr<Target> and gives it back from target().
template <class Wrapper, class Target>
std::shared_ptr<Wrapper> sameWrapper(const std::shared_ptr<Target>& target) {
    if (!target) return nullptr;
    static std::mutex mutex;
    static std::map<const Target*, std::weak_ptr<Wrapper>> made;
    std::lock_guard lock(mutex);
    for (auto it = made.begin(); it != made.end();)
        it = it->second.expired() ? made.erase(it) : std::next(it);
    auto& entry = made[target.get()];
    if (auto alive = entry.lock(); alive && alive->target() == target) return alive;
    auto wrapper = std::make_shared<Wrapper>(target);
    entry = wrapper;
    return wrapper;
}

} // namespace orvex::panel_relay

/*
 * Moves and cancels listener handles; an id of 0 marks one without a registration.
 */
#include "runtime/events/Subscription.h"

namespace rt {

Subscription& Subscription::operator=(Subscription&& o) noexcept {
    if (this != &o) {
        cancel();
        _registry = std::move(o._registry);
        _id = o._id;
        o._id = 0;
    }
    return *this;
}

void Subscription::cancel() {
    if (_id == 0) return;
    uint64_t id = _id;
    // Zeroed before the registry is called, so a cancel that re-enters from there returns at once.
    _id = 0;
    if (auto registry = _registry.lock()) registry->unsubscribe(id);
    _registry.reset();
}

bool Subscription::active() const {
    if (_id == 0) return false;
    auto registry = _registry.lock();
    return registry && registry->isSubscribed(_id);
}

}  // namespace rt

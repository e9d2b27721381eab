#include "runtime/services/DeferredCalls.h"

#include <algorithm>

namespace rt {

void DeferredCalls::post(std::function<void()> call, double delayMs) {
    _calls.push_back({_now + std::max(delayMs, 0.0), _order++, std::move(call), {}, false});
}

void DeferredCalls::post(const LifeToken& owner, std::function<void()> call, double delayMs) {
    _calls.push_back({_now + std::max(delayMs, 0.0), _order++, std::move(call), owner.weak(), true});
}

void DeferredCalls::advance(double ms) {
    _now += std::max(ms, 0.0);
    const uint64_t cutoff = _order;  // calls posted from here on wait for the next advance
    while (true) {
        auto best = _calls.end();
        for (auto it = _calls.begin(); it != _calls.end(); ++it) {
            if (it->order >= cutoff || it->due > _now) continue;
            if (best == _calls.end() || it->due < best->due ||
                (it->due == best->due && it->order < best->order))
                best = it;
        }
        if (best == _calls.end()) break;
        auto fn = std::move(best->fn);
        bool gone = best->owned && !best->owner;
        _calls.erase(best);
        if (!gone) fn();
    }
}

}  // namespace rt

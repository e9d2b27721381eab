/*
 * Passes each analytics call to the registered trackers through `each`, which walks a copy of the
 * list, so trackers added or removed during a call take effect from the next one.
 */
#include "com/tarnwick/analytics/Analytics.h"

#include <algorithm>

namespace tarnwick::analytics {

Analytics::Analytics() : Singleton("[Analytics] Can not instantiate singleton class Analytics.") {}

void Analytics::addTracker(std::shared_ptr<Tracker> tracker) {
    // Null trackers are dropped here because `each` dereferences every entry unchecked.
    if (tracker) _trackers.push_back(std::move(tracker));
}

void Analytics::removeTrackers() {
    _trackers.clear();
}

void Analytics::removeIfOnBlacklist(const std::string& id) {
    // Needs an exact match and empties the list only once: a tracker added afterwards receives
    // calls again.
    if (std::find(_blacklist.begin(), _blacklist.end(), id) != _blacklist.end()) removeTrackers();
}

void Analytics::setUserID(const std::string& id) {
    each([&](Tracker& t) { t.setID(id); });
}

void Analytics::track(const AnalyticsEvent& event, bool isPurchase) {
    each([&](Tracker& t) {
        // `Tracker::track` takes a changeable reference, hence the copy.
        AnalyticsEvent own = event;
        t.track(own, isPurchase);
    });
}

void Analytics::setProperty(const core::Props& properties) {
    each([&](Tracker& t) { t.setProperty(properties); });
}

void Analytics::setPermanentProperty(const core::Props& properties) {
    each([&](Tracker& t) { t.setPermanentProperty(properties); });
}

void Analytics::setUserProperty(const core::Props& properties) {
    each([&](Tracker& t) { t.setUserProperty(properties); });
}

void Analytics::incrementUserProperty(const core::Props& properties) {
    each([&](Tracker& t) { t.incrementUserProperty(properties); });
}

}  // namespace tarnwick::analytics

// The one front of all analytics: every call goes to each registered tracker in the order they
// were added. Each tracker gets its own copy of an event, so no tracker changes what the next
// one sees, nor the caller's event. A black list of user ids can silence the whole run.
// With no trackers every call is a no-op; the front never fails.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/tarnwick/analytics/Tracker.h"
#include "com/tarnwick/core/Singleton.h"

namespace tarnwick::analytics {

class Analytics : public core::Singleton<Analytics> {
public:
    Analytics();

    void addTracker(std::shared_ptr<Tracker> tracker);
    void removeTrackers();
    std::size_t numTrackers() const { return _trackers.size(); }

    void setBlacklist(std::vector<std::string> ids) { _blacklist = std::move(ids); }
    // Drops every tracker when the id is on the black list.
    void removeIfOnBlacklist(const std::string& id);

    void setUserID(const std::string& id);
    void track(const AnalyticsEvent& event, bool isPurchase = false);
    void setProperty(const core::Props& properties);
    void setPermanentProperty(const core::Props& properties);
    void setUserProperty(const core::Props& properties);
    void incrementUserProperty(const core::Props& properties);

private:
    template <class F>
    void each(F&& f) {
        // A tracker may change the list (drop all trackers, say) while it runs.
        auto snapshot = _trackers;
        for (const auto& t : snapshot) f(*t);
    }

    std::vector<std::shared_ptr<Tracker>> _trackers;
    std::vector<std::string> _blacklist;
};

}  // namespace tarnwick::analytics

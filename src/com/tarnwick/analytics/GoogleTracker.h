// Sends events to a web-analytics service as category, action, label and value. Only track() is
// supported; an event without a category goes under "general".
#pragma once

#include <memory>
#include <string>

#include "com/tarnwick/analytics/Tracker.h"
#include "runtime/services/WebAnalyticsClient.h"

namespace tarnwick::analytics {

class GoogleTracker : public Tracker {
public:
    // Opens the client for the property, with its visual debug output on.
    GoogleTracker(std::shared_ptr<rt::WebAnalyticsClient> client, const std::string& propertyId);
    void track(AnalyticsEvent& event, bool isPurchase) override;

private:
    std::shared_ptr<rt::WebAnalyticsClient> _client;
};

}  // namespace tarnwick::analytics

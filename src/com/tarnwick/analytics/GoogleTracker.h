// Sends events to a web-analytics service as category, action, label and value. Only track() is
// supported; an event without a category goes under "general".
#pragma once

#include <memory>
#include <string>

#include "com/tarnwick/analytics/Tracker.h"
#include "runtime/services/WebAnalytics.h"

namespace tarnwick::analytics {

class GoogleTracker : public Tracker {
public:
    // The client is the web-analytics client opened for the property (with its visual debug
    // output on, where the client has one).
    GoogleTracker(std::shared_ptr<rt::WebAnalytics> client, std::string propertyId);
    void track(AnalyticsEvent& event, bool isPurchase) override;
    const std::string& propertyId() const { return _propertyId; }

private:
    std::shared_ptr<rt::WebAnalytics> _client;
    std::string _propertyId;
};

}  // namespace tarnwick::analytics

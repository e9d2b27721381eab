// Sends events to a product-analytics service: an event is named by its action and carries all
// its other properties; a purchase also records a charge on the user profile. Super, permanent
// and user-profile properties go to the service's own operations; incremented user properties
// go one by one. Properties travel as an object value: whole numbers as integers, none as null.
#pragma once

#include <memory>
#include <string>

#include "com/tarnwick/analytics/Tracker.h"
#include "runtime/services/ProductAnalytics.h"

namespace tarnwick::analytics {

class MixPanelTracker : public Tracker {
public:
    // The client is the product-analytics client opened with the project token; the tracker
    // registers the super property "platform" with the platform name.
    MixPanelTracker(std::shared_ptr<rt::ProductAnalytics> client, const std::string& platform);

    // Takes the action out of the event (the tracker's own copy) and sends the rest under its
    // name. A purchase is charged its "cost", or its "value" when it carries no cost.
    void track(AnalyticsEvent& event, bool isPurchase) override;
    void setID(const std::string& id) override;
    void setProperty(const core::Props& properties) override;
    void setPermanentProperty(const core::Props& properties) override;
    void setUserProperty(const core::Props& properties) override;
    void incrementUserProperty(const core::Props& properties) override;

    // The properties as the client takes them.
    static rt::Value toValue(const core::Props& properties);

private:
    std::shared_ptr<rt::ProductAnalytics> _client;
};

}  // namespace tarnwick::analytics

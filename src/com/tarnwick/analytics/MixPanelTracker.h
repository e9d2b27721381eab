// Sends events to a product-analytics service: an event is named by its action and carries all
// its other properties; a purchase also records a charge on the user profile. Super, permanent
// and user-profile properties go to the service's own operations. Properties go out as a JSON
// object: whole numbers as integers, none as null.
#pragma once

#include <memory>
#include <string>

#include "com/tarnwick/analytics/Tracker.h"
#include "runtime/services/ProductAnalyticsClient.h"

namespace tarnwick::analytics {

class MixPanelTracker : public Tracker {
public:
    // Opens the client with the project token and registers the super property "platform".
    MixPanelTracker(std::shared_ptr<rt::ProductAnalyticsClient> client, const std::string& platform,
                    const std::string& token);

    // Takes the action out of the event (the tracker's own copy) and sends the rest under its
    // name. A purchase is charged its "cost", or its "value" when it carries no cost.
    void track(AnalyticsEvent& event, bool isPurchase) override;
    void setID(const std::string& id) override;
    void setProperty(const core::Props& properties) override;
    void setPermanentProperty(const core::Props& properties) override;
    void setUserProperty(const core::Props& properties) override;
    void incrementUserProperty(const core::Props& properties) override;

private:
    std::shared_ptr<rt::ProductAnalyticsClient> _client;
};

}  // namespace tarnwick::analytics

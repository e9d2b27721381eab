/*
 * Turns an event's properties into one `trackEvent` call on the web analytics client, with the
 * presence of a numeric value and a label deciding which arguments are filled. Without a client,
 * events are dropped.
 */
#include "com/tarnwick/analytics/GoogleTracker.h"

namespace tarnwick::analytics {
namespace {

std::string text(const AnalyticsEvent& event, const char* name) {
    auto it = event.find(name);
    return it == event.end() ? std::string() : core::propToText(it->second);
}

}  // namespace

GoogleTracker::GoogleTracker(std::shared_ptr<rt::WebAnalytics> client, std::string propertyId)
    : _client(std::move(client)), _propertyId(std::move(propertyId)) {}

void GoogleTracker::track(AnalyticsEvent& event, bool /*isPurchase*/) {
    if (!_client) return;
    std::string category = text(event, "category");
    // A missing category and an empty one both become "general"; a missing action stays empty.
    if (category.empty()) category = "general";
    std::string action = text(event, "action");
    auto label = event.find("label");
    bool hasLabel = label != event.end() && !core::isNone(label->second);
    auto value = event.find("value");
    // Only a number held as a double counts as a value. With value 3 and no label, the label goes
    // out as empty text, not as absent.
    if (value != event.end() && std::holds_alternative<double>(value->second)) {
        _client->trackEvent(category, action, hasLabel ? core::propToText(label->second) : std::string(),
                            std::get<double>(value->second));
    } else if (hasLabel && !core::propToText(label->second).empty()) {
        _client->trackEvent(category, action, core::propToText(label->second), std::nullopt);
    } else {
        _client->trackEvent(category, action, std::nullopt, std::nullopt);
    }
}

}  // namespace tarnwick::analytics

#include "com/tarnwick/analytics/MixPanelTracker.h"

namespace tarnwick::analytics {

MixPanelTracker::MixPanelTracker(std::shared_ptr<ProductAnalyticsClient> client, const std::string& platform,
                                 const std::string& token)
    : _client(std::move(client)) {
    if (!_client) return;
    _client->init(token);
    _client->registerSuperProperties({{"platform", platform}});
}

void MixPanelTracker::track(AnalyticsEvent& event, bool isPurchase) {
    if (!_client) return;
    std::string action;
    if (auto it = event.find("action"); it != event.end()) {
        action = core::propToText(it->second);
        event.erase(it);
    }
    _client->track(action, event);
    if (!isPurchase) return;
    auto cost = event.find("cost");
    if (cost == event.end()) cost = event.find("value");
    if (cost != event.end() && std::holds_alternative<double>(cost->second)) {
        _client->trackCharge(std::get<double>(cost->second));
    }
}

void MixPanelTracker::setID(const std::string& id) {
    if (_client) _client->identify(id);
}

void MixPanelTracker::setProperty(const core::Props& properties) {
    if (_client) _client->registerSuperProperties(properties);
}

void MixPanelTracker::setPermanentProperty(const core::Props& properties) {
    if (_client) _client->registerSuperPropertiesOnce(properties);
}

void MixPanelTracker::setUserProperty(const core::Props& properties) {
    if (_client) _client->peopleSet(properties);
}

void MixPanelTracker::incrementUserProperty(const core::Props& properties) {
    if (_client) _client->peopleIncrement(properties);
}

}  // namespace tarnwick::analytics

#include "com/tarnwick/analytics/MixPanelTracker.h"

#include <cmath>

namespace tarnwick::analytics {

rt::Value MixPanelTracker::toValue(const core::Props& props) {
    rt::Value out = rt::Value::object();
    for (const auto& [name, value] : props) {
        const auto& v = value.base();
        if (std::holds_alternative<bool>(v)) {
            out.set(name, rt::Value(std::get<bool>(v)));
        } else if (std::holds_alternative<double>(v)) {
            double d = std::get<double>(v);
            if (std::trunc(d) == d && std::fabs(d) < 9e15) {
                out.set(name, rt::Value(static_cast<std::int64_t>(d)));
            } else if (std::isfinite(d)) {
                out.set(name, rt::Value(d));
            } else {
                out.set(name, rt::Value::null());
            }
        } else if (std::holds_alternative<std::string>(v)) {
            out.set(name, rt::Value(std::get<std::string>(v)));
        } else {
            out.set(name, rt::Value::null());
        }
    }
    return out;
}

MixPanelTracker::MixPanelTracker(std::shared_ptr<rt::ProductAnalytics> client, const std::string& platform)
    : _client(std::move(client)) {
    if (_client) _client->registerSuperProperties(toValue({{"platform", platform}}), false);
}

void MixPanelTracker::track(AnalyticsEvent& event, bool isPurchase) {
    if (!_client) return;
    std::string action;
    if (auto it = event.find("action"); it != event.end()) {
        action = core::propToText(it->second);
        event.erase(it);
    }
    _client->track(action, toValue(event));
    if (!isPurchase) return;
    auto cost = event.find("cost");
    if (cost == event.end()) cost = event.find("value");
    if (cost != event.end() && std::holds_alternative<double>(cost->second.base())) {
        _client->trackCharge(std::get<double>(cost->second.base()));
    }
}

void MixPanelTracker::setID(const std::string& id) {
    if (_client) _client->identify(id);
}

void MixPanelTracker::setProperty(const core::Props& properties) {
    if (_client) _client->registerSuperProperties(toValue(properties), false);
}

void MixPanelTracker::setPermanentProperty(const core::Props& properties) {
    if (_client) _client->registerSuperProperties(toValue(properties), true);
}

void MixPanelTracker::setUserProperty(const core::Props& properties) {
    if (_client) _client->peopleSet(toValue(properties));
}

void MixPanelTracker::incrementUserProperty(const core::Props& properties) {
    if (!_client) return;
    for (const auto& [name, value] : properties) {
        if (std::holds_alternative<double>(value.base()))
            _client->peopleIncrement(name, std::get<double>(value.base()));
    }
}

}  // namespace tarnwick::analytics

#include "com/tarnwick/analytics/MixPanelTracker.h"

#include <cmath>

namespace tarnwick::analytics {
namespace {

nlohmann::json toJson(const core::Props& props) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, value] : props) {
        const auto& v = value.base();
        if (std::holds_alternative<bool>(v)) {
            out[name] = std::get<bool>(v);
        } else if (std::holds_alternative<double>(v)) {
            double d = std::get<double>(v);
            if (std::trunc(d) == d && std::fabs(d) < 9e15) {
                out[name] = static_cast<long long>(d);
            } else if (std::isfinite(d)) {
                out[name] = d;
            } else {
                out[name] = nullptr;
            }
        } else if (std::holds_alternative<std::string>(v)) {
            out[name] = std::get<std::string>(v);
        } else {
            out[name] = nullptr;
        }
    }
    return out;
}

}  // namespace

MixPanelTracker::MixPanelTracker(std::shared_ptr<rt::ProductAnalyticsClient> client,
                                 const std::string& platform, const std::string& token)
    : _client(std::move(client)) {
    if (!_client) return;
    _client->init(token);
    _client->registerSuperProperties(toJson({{"platform", platform}}));
}

void MixPanelTracker::track(AnalyticsEvent& event, bool isPurchase) {
    if (!_client) return;
    std::string action;
    if (auto it = event.find("action"); it != event.end()) {
        action = core::propToText(it->second);
        event.erase(it);
    }
    _client->track(action, toJson(event));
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
    if (_client) _client->registerSuperProperties(toJson(properties));
}

void MixPanelTracker::setPermanentProperty(const core::Props& properties) {
    if (_client) _client->registerSuperPropertiesOnce(toJson(properties));
}

void MixPanelTracker::setUserProperty(const core::Props& properties) {
    if (_client) _client->peopleSet(toJson(properties));
}

void MixPanelTracker::incrementUserProperty(const core::Props& properties) {
    if (_client) _client->peopleIncrement(toJson(properties));
}

}  // namespace tarnwick::analytics

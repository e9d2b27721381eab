/*
 * Turns each analytics call into one line of text, appended in call order to a shared list. Super
 * properties are only written down as calls; they are not merged into later `track` lines.
 */
#include "runtime/services/ProductAnalyticsClient.h"

#include <cmath>

namespace rt {
namespace {

std::string number(double v) {
    if (std::trunc(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return nlohmann::json(v).dump();
}

}  // namespace

void RecordingProductAnalytics::init(const std::string& token) {
    _token = token;
    _calls.push_back("init " + std::to_string(token.size()) + " characters");
}

// Default nlohmann objects keep their keys sorted, so {"b":1,"a":2} is recorded as {"a":2,"b":1}.
void RecordingProductAnalytics::track(const std::string& name, const nlohmann::json& p) {
    _calls.push_back("track " + name + " " + p.dump());
}

void RecordingProductAnalytics::registerSuperProperties(const nlohmann::json& p) {
    _calls.push_back("super " + p.dump());
}

void RecordingProductAnalytics::registerSuperPropertiesOnce(const nlohmann::json& p) {
    _calls.push_back("superOnce " + p.dump());
}

void RecordingProductAnalytics::identify(const std::string& id) {
    _calls.push_back("identify " + id);
}

void RecordingProductAnalytics::peopleSet(const nlohmann::json& p) {
    _calls.push_back("peopleSet " + p.dump());
}

void RecordingProductAnalytics::peopleIncrement(const nlohmann::json& p) {
    _calls.push_back("peopleIncrement " + p.dump());
}

void RecordingProductAnalytics::trackCharge(double amount) {
    _calls.push_back("charge " + number(amount));
}

}  // namespace rt

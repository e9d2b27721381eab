/*
 * Writes each analytics call as one line of text and appends it to the list that calls() returns,
 * in call order.
 */
#include "runtime/services/WebAnalyticsClient.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace rt {
namespace {

// Whole values below 1e15 fit a long long and print without a fraction, 3.0 as "3"; the rest use
// the JSON writer, 2.5 as "2.5" and NaN as "null".
std::string number(double v) {
    if (std::trunc(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return nlohmann::json(v).dump();
}

}  // namespace

void RecordingWebAnalytics::open(const std::string& propertyId, bool visualDebug) {
    _calls.push_back("open " + propertyId + (visualDebug ? " debug" : ""));
}

void RecordingWebAnalytics::trackEvent(const std::string& category, const std::string& action,
                                       const std::optional<std::string>& label,
                                       const std::optional<double>& value) {
    std::string line = "event " + category + "|" + action;
    if (label) line += "|label=" + *label;
    if (value) line += "|value=" + number(*value);
    _calls.push_back(line);
}

}  // namespace rt

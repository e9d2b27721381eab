/*
 * Funnels web and product analytics calls through `add`, which logs and stores them in one common
 * order. Super properties live apart from the records, so `clear` empties the records while later
 * product events still carry them.
 */
#include "runtime/services/RecordingAnalytics.h"

#include "runtime/io/Json.h"

namespace rt {

// The log line is built first, because the push moves the strings and data away.
void RecordingAnalytics::add(std::string client, std::string call, Value data) {
    if (_log) _log("[Analytics] " + client + " " + call + " " + Json::stringifyValue(data));
    _records.push_back({std::move(client), std::move(call), std::move(data)});
}

void RecordingAnalytics::trackEvent(const std::string& category, const std::string& action,
                                    const std::optional<std::string>& label,
                                    const std::optional<double>& value) {
    // An absent label or value leaves its key out, so a value of 0 can be told from none.
    Value data = Value::object({{"category", Value(category)}, {"action", Value(action)}});
    if (label) data.set("label", Value(*label));
    if (value) data.set("value", Value(*value));
    add("web", "trackEvent", data);
}

void RecordingAnalytics::track(const std::string& name, const Value& properties) {
    Value merged = Value::object();
    // Super properties go in first so that the event's own win: a super "level" of 1 and an event
    // "level" of 2 record 2. Properties that are not an object add nothing.
    for (const auto& [key, v] : _super.asObject().members) merged.set(key, v);
    if (properties.isObject())
        for (const auto& [key, v] : properties.asObject().members) merged.set(key, v);
    add("product", "track", Value::object({{"event", Value(name)}, {"properties", merged}}));
}

void RecordingAnalytics::registerSuperProperties(const Value& properties, bool onlyIfUnset) {
    if (properties.isObject())
        for (const auto& [key, v] : properties.asObject().members)
            if (!onlyIfUnset || !_super.has(key)) _super.set(key, v);
    // Records what was passed, not what took effect: with `onlyIfUnset`, a key already set keeps
    // its old value but still appears here.
    add("product", "register", Value::object({{"properties", properties}, {"once", Value(onlyIfUnset)}}));
}

void RecordingAnalytics::identify(const std::string& userId) {
    add("product", "identify", Value::object({{"userId", Value(userId)}}));
}

void RecordingAnalytics::peopleSet(const Value& properties) {
    add("product", "peopleSet", Value::object({{"properties", properties}}));
}

void RecordingAnalytics::peopleIncrement(const std::string& name, double by) {
    add("product", "peopleIncrement", Value::object({{"name", Value(name)}, {"by", Value(by)}}));
}

void RecordingAnalytics::trackCharge(double amount) {
    add("product", "trackCharge", Value::object({{"amount", Value(amount)}}));
}

}  // namespace rt

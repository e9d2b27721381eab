/*
 * Turns analytics calls into plain text lines that tests can compare. The web and product
 * recorders each append to their own list in call order, and property sets pass through describe
 * so that they read the same in each product line.
 */
#include "support/RecordingAnalytics.h"

namespace qlmtest {

using tarnwick::core::Props;

// An empty set gives an empty string, so tracking "x" without properties is recorded as "track x
// {}".
std::string describe(const Props& props) {
    std::string out;
    for (const auto& [name, value] : props) {
        // Once a pair is written the text holds at least "=", so emptiness marks the first pair,
        // even one with an empty name.
        if (!out.empty()) out += ",";
        out += name + "=" + tarnwick::core::propToText(value);
    }
    return out;
}

void RecordingWebAnalytics::open(const std::string& propertyId, bool visualDebug) {
    calls.push_back("open " + propertyId + (visualDebug ? " debug" : ""));
}

void RecordingWebAnalytics::trackEvent(const std::string& category, const std::string& action,
                                       const std::optional<std::string>& label,
                                       const std::optional<double>& value) {
    std::string line = "event " + category + "|" + action;
    // An absent label or value leaves out its whole part, so a label that is present but empty
    // still shows as "|label=".
    if (label) line += "|label=" + *label;
    if (value) line += "|value=" + tarnwick::core::numberToText(*value);
    calls.push_back(line);
}

void RecordingProductAnalytics::init(const std::string& token) {
    calls.push_back("init " + token);
}
void RecordingProductAnalytics::track(const std::string& name, const Props& p) {
    calls.push_back("track " + name + " {" + describe(p) + "}");
}
void RecordingProductAnalytics::registerSuperProperties(const Props& p) {
    calls.push_back("super {" + describe(p) + "}");
}
void RecordingProductAnalytics::registerSuperPropertiesOnce(const Props& p) {
    calls.push_back("superOnce {" + describe(p) + "}");
}
void RecordingProductAnalytics::identify(const std::string& id) {
    calls.push_back("identify " + id);
}
void RecordingProductAnalytics::peopleSet(const Props& p) {
    calls.push_back("peopleSet {" + describe(p) + "}");
}
void RecordingProductAnalytics::peopleIncrement(const Props& p) {
    calls.push_back("peopleIncrement {" + describe(p) + "}");
}
void RecordingProductAnalytics::trackCharge(double amount) {
    calls.push_back("charge " + tarnwick::core::numberToText(amount));
}

}  // namespace qlmtest

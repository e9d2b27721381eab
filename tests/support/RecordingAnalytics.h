// Stand-ins for the outside analytics clients: each records what it was asked, one line a call.
#pragma once

#include <string>
#include <vector>

#include "com/tarnwick/analytics/ProductAnalyticsClient.h"
#include "com/tarnwick/analytics/WebAnalyticsClient.h"

namespace qlmtest {

// "name=value" pairs joined by ",", in name order.
std::string describe(const tarnwick::core::Props& props);

// Opening and events share one list, so a test can also check that the tracker was opened before
// the first event.
class RecordingWebAnalytics : public tarnwick::analytics::WebAnalyticsClient {
public:
    void open(const std::string& propertyId, bool visualDebug) override;
    void trackEvent(const std::string& category, const std::string& action,
                    const std::optional<std::string>& label, const std::optional<double>& value) override;
    std::vector<std::string> calls;
};

// Keeps no analytics state, just the lines: properties registered earlier are not merged into
// later track lines.
class RecordingProductAnalytics : public tarnwick::analytics::ProductAnalyticsClient {
public:
    void init(const std::string& token) override;
    void track(const std::string& name, const tarnwick::core::Props& properties) override;
    void registerSuperProperties(const tarnwick::core::Props& properties) override;
    // Recorded as "superOnce" on each call, repeats included; the rule that the first value wins
    // is not imitated here.
    void registerSuperPropertiesOnce(const tarnwick::core::Props& properties) override;
    void identify(const std::string& id) override;
    void peopleSet(const tarnwick::core::Props& properties) override;
    void peopleIncrement(const tarnwick::core::Props& properties) override;
    void trackCharge(double amount) override;
    // Grows until the test clears it, so clear it between steps to check one step alone.
    std::vector<std::string> calls;
};

}  // namespace qlmtest

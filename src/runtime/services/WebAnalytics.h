#pragma once

// The web analytics client as the game uses it: one account (property id) and events of a category,
// an action, an optional label and an optional value.

#include <optional>
#include <string>

namespace rt {

class WebAnalytics {
public:
    virtual ~WebAnalytics() = default;
    virtual void trackEvent(const std::string& category, const std::string& action,
                            const std::optional<std::string>& label = std::nullopt,
                            const std::optional<double>& value = std::nullopt) = 0;
};

}  // namespace rt

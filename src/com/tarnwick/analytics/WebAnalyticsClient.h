// What the web-analytics tracker needs of a web-analytics client: open it for a property and
// send events of category, action, optional label and optional value.
#pragma once

#include <optional>
#include <string>

namespace tarnwick::analytics {

class WebAnalyticsClient {
public:
    virtual ~WebAnalyticsClient() = default;
    virtual void open(const std::string& propertyId, bool visualDebug) = 0;
    virtual void trackEvent(const std::string& category, const std::string& action,
                            const std::optional<std::string>& label, const std::optional<double>& value) = 0;
};

}  // namespace tarnwick::analytics

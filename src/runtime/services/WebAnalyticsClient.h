#pragma once

// The web-analytics service as the game reaches it: open the client for one property, then send
// events of category, action, optional label and optional value. The real service cannot be
// reached from here; RecordingWebAnalytics stands in for it.

#include <optional>
#include <string>
#include <vector>

namespace rt {

class WebAnalyticsClient {
public:
    virtual ~WebAnalyticsClient() = default;
    virtual void open(const std::string& propertyId, bool visualDebug) = 0;
    virtual void trackEvent(const std::string& category, const std::string& action,
                            const std::optional<std::string>& label, const std::optional<double>& value) = 0;
};

// Records every call as one line: "open <property>[ debug]" and
// "event <category>|<action>[|label=<label>][|value=<value>]".
class RecordingWebAnalytics : public WebAnalyticsClient {
public:
    void open(const std::string& propertyId, bool visualDebug) override;
    void trackEvent(const std::string& category, const std::string& action,
                    const std::optional<std::string>& label, const std::optional<double>& value) override;
    const std::vector<std::string>& calls() const { return _calls; }

private:
    std::vector<std::string> _calls;
};

}  // namespace rt

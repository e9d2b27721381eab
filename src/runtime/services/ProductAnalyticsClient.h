#pragma once

// The product-analytics service as the game reaches it: named events with properties, super
// properties (sent with every later event), a user profile and charges. Properties are a JSON
// object, as the service takes them. The real service cannot be reached from here;
// RecordingProductAnalytics stands in for it.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rt {

class ProductAnalyticsClient {
public:
    virtual ~ProductAnalyticsClient() = default;
    virtual void init(const std::string& token) = 0;
    virtual void track(const std::string& name, const nlohmann::json& properties) = 0;
    virtual void registerSuperProperties(const nlohmann::json& properties) = 0;
    virtual void registerSuperPropertiesOnce(const nlohmann::json& properties) = 0;
    virtual void identify(const std::string& id) = 0;
    virtual void peopleSet(const nlohmann::json& properties) = 0;
    virtual void peopleIncrement(const nlohmann::json& properties) = 0;
    virtual void trackCharge(double amount) = 0;
};

// Records every call as one line: "<operation> <argument>", properties as compact JSON.
// The token is recorded only by its length, so a recording never holds it.
class RecordingProductAnalytics : public ProductAnalyticsClient {
public:
    void init(const std::string& token) override;
    void track(const std::string& name, const nlohmann::json& properties) override;
    void registerSuperProperties(const nlohmann::json& properties) override;
    void registerSuperPropertiesOnce(const nlohmann::json& properties) override;
    void identify(const std::string& id) override;
    void peopleSet(const nlohmann::json& properties) override;
    void peopleIncrement(const nlohmann::json& properties) override;
    void trackCharge(double amount) override;

    const std::vector<std::string>& calls() const { return _calls; }
    // The token given to init (empty before).
    const std::string& token() const { return _token; }

private:
    std::vector<std::string> _calls;
    std::string _token;
};

}  // namespace rt

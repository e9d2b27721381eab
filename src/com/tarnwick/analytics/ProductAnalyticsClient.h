// What the product-analytics tracker needs of a product-analytics client: named events with
// properties, super properties (sent with every later event), a user profile and charges.
#pragma once

#include <string>

#include "com/tarnwick/core/Props.h"

namespace tarnwick::analytics {

class ProductAnalyticsClient {
public:
    virtual ~ProductAnalyticsClient() = default;
    virtual void init(const std::string& token) = 0;
    virtual void track(const std::string& name, const core::Props& properties) = 0;
    virtual void registerSuperProperties(const core::Props& properties) = 0;
    virtual void registerSuperPropertiesOnce(const core::Props& properties) = 0;
    virtual void identify(const std::string& id) = 0;
    virtual void peopleSet(const core::Props& properties) = 0;
    virtual void peopleIncrement(const core::Props& properties) = 0;
    virtual void trackCharge(double amount) = 0;
};

}  // namespace tarnwick::analytics

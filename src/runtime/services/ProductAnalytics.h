#pragma once

// The product analytics client as the game uses it: named events with properties, super properties
// sent with every event (set always, or only when not yet set), the user's identity, people
// properties (set and increment) and charges.

#include "runtime/amf/Value.h"

#include <string>

namespace rt {

class ProductAnalytics {
public:
    virtual ~ProductAnalytics() = default;
    virtual void track(const std::string& name, const Value& properties) = 0;
    virtual void registerSuperProperties(const Value& properties, bool onlyIfUnset) = 0;
    virtual void identify(const std::string& userId) = 0;
    virtual void peopleSet(const Value& properties) = 0;
    virtual void peopleIncrement(const std::string& name, double by) = 0;
    virtual void trackCharge(double amount) = 0;
};

}  // namespace rt

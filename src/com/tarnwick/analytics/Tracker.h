// An adapter from the analytics front to one outside analytics service. Every operation does
// nothing here; a tracker overrides what its service supports. track() receives the tracker's
// own copy of the event, which it may change freely: no other tracker sees the change.
#pragma once

#include <string>

#include "com/tarnwick/core/Props.h"

namespace tarnwick::analytics {

using AnalyticsEvent = core::Props;

class Tracker {
public:
    virtual ~Tracker() = default;
    virtual void track(AnalyticsEvent& event, bool isPurchase) {
        (void)event;
        (void)isPurchase;
    }
    virtual void setID(const std::string& id) { (void)id; }
    virtual void setProperty(const core::Props& properties) { (void)properties; }
    virtual void setPermanentProperty(const core::Props& properties) { (void)properties; }
    virtual void setUserProperty(const core::Props& properties) { (void)properties; }
    virtual void incrementUserProperty(const core::Props& properties) { (void)properties; }
};

}  // namespace tarnwick::analytics

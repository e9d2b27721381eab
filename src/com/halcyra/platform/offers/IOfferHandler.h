// A sponsored-offer provider: asks its partner for a promotion, says whether one is ready, launches it
// and reports the reward. Raises PROMO_LOADED or PROMO_LOAD_FAILED after a `callForPromo` that answered
// true, and PROMO_RESULT when a reward was redeemed or failed.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/events/EventDispatcher.h"

namespace halcyra::platform {

// Held by shared pointer (the manager's registry): a handler names itself in its events through
// `weak_from_this()`.
class IOfferHandler : public rt::EventDispatcher, public std::enable_shared_from_this<IOfferHandler> {
public:
    ~IOfferHandler() override = default;

    virtual void initialize() = 0;
    virtual bool callForPromo() = 0;
    virtual bool isPromoReady() const = 0;
    virtual double weight() const = 0;
    virtual void setWeight(double weight) = 0;
    virtual std::string name() const = 0;
    virtual void launchPromo(const std::optional<std::string>& metadata) = 0;
    virtual void badPromo(const std::string& promo) = 0;
    virtual std::string offerHandlerName() = 0;
    virtual bool isShowing() const = 0;
};

}  // namespace halcyra::platform

// The registry of sponsored-offer handlers: fetch passes over all of them, the best ready one, and
// every handler's reward result passed on as the manager's own event.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "com/halcyra/platform/offers/IOfferHandler.h"
#include "runtime/events/EventDispatcher.h"

namespace halcyra::platform {

using OfferHandlerPtr = std::shared_ptr<IOfferHandler>;

class IOfferManager : public rt::EventDispatcher {
public:
    ~IOfferManager() override = default;

    virtual void initialize() = 0;
    virtual void getPromos() = 0;
    virtual OfferHandlerPtr showBestCurrentPromo(const std::optional<std::string>& metadata) = 0;
    virtual bool isShowing() const = 0;
    virtual std::optional<std::string> offerHandlerName() const = 0;
    virtual bool isOfferAvailable() const = 0;
    virtual void addOfferHandler(OfferHandlerPtr handler, const std::string& key) = 0;
    virtual void removeOfferHandler(const std::string& key) = 0;
    virtual OfferHandlerPtr getOfferHandler(const std::string& key) const = 0;
    virtual OfferHandlerPtr getCurrentBest() const = 0;
    // Every registered handler by key, in the order the keys were first registered.
    virtual std::vector<std::pair<std::string, OfferHandlerPtr>> getAllHandlers() const = 0;
};

}  // namespace halcyra::platform

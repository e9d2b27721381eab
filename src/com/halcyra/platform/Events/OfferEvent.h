// The sponsored-offer events: a fetch pass's outcome on the manager, a promotion loaded or not on a
// handler, and a promotion launched, closed or rewarded.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/amf/Value.h"
#include "runtime/events/Event.h"

namespace halcyra::platform {

class IOfferHandler;

class OfferEvent : public rt::Event {
public:
    static constexpr std::string_view PROMOS_AVAILABLE = "PLATFORM.promosAvailable";
    static constexpr std::string_view NO_PROMOS_AVAILABLE = "PLATFORM.noPromosAvailable";
    static constexpr std::string_view PROMO_LOADED = "PLATFORM.promoLoaded";
    static constexpr std::string_view PROMO_LOAD_FAILED = "PLATFORM.promoLoadFailed";
    static constexpr std::string_view PROMO_LAUNCHED = "PLATFORM.promoLaunched";
    static constexpr std::string_view PROMO_CLOSED = "PLATFORM.promoClosed";
    static constexpr std::string_view PROMO_RESULT = "PLATFORM.promoResult";

    // The handler is held weakly: an event kept past its handler's life does not keep it alive.
    OfferEvent(std::string_view type, rt::Value obj = {}, std::optional<std::string> metadata = std::nullopt,
               std::weak_ptr<IOfferHandler> offerHandler = {})
        : rt::Event(std::string(type)),
          _obj(std::move(obj)),
          _metadata(std::move(metadata)),
          _offerHandler(std::move(offerHandler)) {}

    const rt::Value& obj() const { return _obj; }
    const std::optional<std::string>& metadata() const { return _metadata; }
    std::shared_ptr<IOfferHandler> offerHandler() const { return _offerHandler.lock(); }

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<OfferEvent>(type(), _obj, _metadata, _offerHandler);
    }

private:
    rt::Value _obj;
    std::optional<std::string> _metadata;
    std::weak_ptr<IOfferHandler> _offerHandler;
};

}  // namespace halcyra::platform

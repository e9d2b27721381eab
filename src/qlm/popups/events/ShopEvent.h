// The store's event: a town object taken from the shop (bought or owned), a shortfall of gold or
// roses, or a level still needed. Panels raise it on themselves and the shop on itself, never
// bubbling; the shop answers the shortfall and the game root the takes.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/events/Event.h"

namespace qlm::popups::events {

class ShopEvent : public rt::Event {
public:
    static constexpr std::string_view BUY_ISO_OBJECT = "IsoStoreEvent:BUY_ISO_OBJECT";
    static constexpr std::string_view GET_ISO_OBJECT_FROM_STORE = "IsoStoreEvent:PLACE_ISO_OBJECT_FROM_STORE";
    static constexpr std::string_view CONSUME_ITEM = "IsoStoreEvent:CONSUME_ITEM";
    static constexpr std::string_view CANT_AFFORD = "IsoStoreEvent:CANT_AFFORD";
    static constexpr std::string_view NEED_LEVEL = "IsoStoreEvent:NEED_LEVEL";

    ShopEvent(std::string_view type, std::string itemId, bool bubbles = false, std::any data = {},
              std::string display = "", bool premium = false, int moneyNeeded = -1, int levelNeeded = -1)
        : rt::Event(std::string(type), bubbles, std::move(data)),
          _itemId(std::move(itemId)),
          _display(std::move(display)),
          _premium(premium),
          _moneyNeeded(moneyNeeded),
          _levelNeeded(levelNeeded) {}

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<ShopEvent>(type(), _itemId, bubbles(), std::any{}, _display, _premium,
                                           _moneyNeeded, _levelNeeded);
    }

    // The town object's id (its tile id).
    const std::string& itemId() const { return _itemId; }
    const std::string& display() const { return _display; }
    // Whether the shortfall is in roses.
    bool premium() const { return _premium; }
    int moneyNeeded() const { return _moneyNeeded; }
    // Counted from 0.
    int levelNeeded() const { return _levelNeeded; }

private:
    std::string _itemId, _display;
    bool _premium;
    int _moneyNeeded, _levelNeeded;
};

}  // namespace qlm::popups::events

// The player wants to give an item away; raised from a gift panel's movie and always bubbling, so
// that the screen holding the list hears it on its own movie.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "qlm/persist/GiftItem.h"
#include "runtime/events/Event.h"

namespace qlm::popups::events {

class SendGiftEvent : public rt::Event {
public:
    static constexpr std::string_view SEND_GIFT = "SendGiftEvent:SEND_GIFT";

    SendGiftEvent(std::string_view type, persist::GiftItem item)
        : rt::Event(std::string(type), true), _item(std::move(item)) {}

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<SendGiftEvent>(type(), _item);
    }

    const persist::GiftItem& item() const { return _item; }

private:
    persist::GiftItem _item;
};

}  // namespace qlm::popups::events

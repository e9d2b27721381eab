// The player answered one message of the message centre. A message panel raises it on itself, not
// bubbling, once the library has taken the answer.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "qlm/data/Message.h"
#include "runtime/events/Event.h"

namespace qlm::popups::events {

class MessageResponseEvent : public rt::Event {
public:
    static constexpr std::string_view MESSAGE_ACCEPT = "MessageResponseEvent:MESSAGE_ACCEPT";
    static constexpr std::string_view MESSAGE_DECLINE = "MessageResponseEvent:MESSAGE_DECLINE";

    MessageResponseEvent(std::string_view type, data::Message message, bool bubbles = false,
                         bool cancelable = false)
        : rt::Event(std::string(type), bubbles), _message(std::move(message)), _cancelable(cancelable) {}

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<MessageResponseEvent>(type(), _message, bubbles());
    }

    const data::Message& message() const { return _message; }
    bool cancelable() const { return _cancelable; }

private:
    data::Message _message;
    bool _cancelable;
};

}  // namespace qlm::popups::events

// The friends ticked in a friend chooser, in list order, announced on the chooser when the player
// confirms with Done. It does not bubble unless asked.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qlm/persist/QLMFriend.h"
#include "runtime/events/Event.h"

namespace qlm::popups::events {

class FriendSelectPopupEvent : public rt::Event {
public:
    static constexpr std::string_view FRIENDS_SELECTED = "FriendSelectEvent:FRIENDS_SELECTED";

    FriendSelectPopupEvent(std::string_view type, std::vector<persist::QLMFriend> friends,
                           bool bubbles = false)
        : rt::Event(std::string(type), bubbles), _friends(std::move(friends)) {}

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<FriendSelectPopupEvent>(type(), _friends, bubbles());
    }

    const std::vector<persist::QLMFriend>& friends() const { return _friends; }

private:
    std::vector<persist::QLMFriend> _friends;
};

}  // namespace qlm::popups::events

// The player asked to visit a friend's town; raised from a friend panel's movie and always bubbling,
// so that whoever listens on the screen's movie hears it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "qlm/persist/QLMFriend.h"
#include "runtime/events/Event.h"

namespace qlm::popups::events {

class VisitFriendEvent : public rt::Event {
public:
    static constexpr std::string_view VISIT_FRIEND = "VisitFriendEvent:VISIT_FRIEND";

    VisitFriendEvent(std::string_view type, persist::QLMFriend friendRecord)
        : rt::Event(std::string(type), true), _friend(std::move(friendRecord)) {}

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<VisitFriendEvent>(type(), _friend);
    }

    const persist::QLMFriend& friendRecord() const { return _friend; }

private:
    persist::QLMFriend _friend;
};

}  // namespace qlm::popups::events

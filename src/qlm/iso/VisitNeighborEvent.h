// Raised on the quest bus once a neighbour's town has loaded and its visit reward is shown: the
// friend visited. The quest task that counts visited neighbours counts distinct ids from it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "qlm/persist/QLMFriend.h"
#include "runtime/events/Event.h"

namespace qlm::iso {

class VisitNeighborEvent : public rt::Event {
public:
    static constexpr std::string_view VISIT_NEIGHBOR = "VisitNeighborEvent:VISIT_NEIGHBOR";

    VisitNeighborEvent(std::string_view type, persist::QLMFriend neighbor, bool bubbles = false,
                       bool data = false)
        : rt::Event(std::string(type), bubbles, data), _neighbor(std::move(neighbor)) {}
    const persist::QLMFriend& neighbor() const { return _neighbor; }
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<VisitNeighborEvent>(type(), _neighbor, bubbles());
    }

private:
    persist::QLMFriend _neighbor;
};

}  // namespace qlm::iso

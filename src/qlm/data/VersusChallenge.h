// A challenge as the quest bus sees it: the friend, the scene and the challenge record; and the
// event that carries it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "qlm/data/Scene.h"
#include "qlm/persist/Challenge.h"
#include "qlm/persist/QLMFriend.h"
#include "runtime/events/Event.h"

namespace qlm::data {

struct VersusChallenge {
    persist::QLMFriend friendRecord;
    std::optional<Scene> scene;
    persist::Challenge challenge;
};

class VersusEvent : public rt::Event {
public:
    static constexpr std::string_view VERSUS_START = "VersusEvent:VERSUS_START";
    static constexpr std::string_view VERSUS_SEND = "VersusEvent:VERSUS_SEND";
    static constexpr std::string_view VERSUS_WIN = "VersusEvent:VERSUS_WIN";

    VersusEvent(std::string_view type, VersusChallenge challenge)
        : rt::Event(std::string(type)), challenge(std::move(challenge)) {}
    VersusChallenge challenge;

    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<VersusEvent>(type(), challenge);
    }
};

}  // namespace qlm::data

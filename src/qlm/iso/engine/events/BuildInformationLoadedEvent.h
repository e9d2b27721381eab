// Raised once the construction state of the town's objects has been read.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/events/Event.h"

namespace qlm::iso::engine::events {

class BuildInformationLoadedEvent : public rt::Event {
public:
    static constexpr std::string_view BUILD_INFO_LOADED = "BuildInfoLoadedEvent";

    explicit BuildInformationLoadedEvent(
        std::string type, bool bubbles = false,
        bool /*cancelable: the display list's events cannot be cancelled*/ = false)
        : rt::Event(std::move(type), bubbles) {}
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<BuildInformationLoadedEvent>(type(), bubbles());
    }
};

}  // namespace qlm::iso::engine::events

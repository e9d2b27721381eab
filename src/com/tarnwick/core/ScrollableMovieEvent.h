// The event of the scrollable movies: the movie moved (ON_SCROLL) or the finger was lifted
// (ON_SCROLL_COMPLETE), with the movie's position after the move.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/display/Point.h"
#include "runtime/events/Event.h"

namespace tarnwick::core {

class ScrollableMovieEvent : public rt::Event {
public:
    static constexpr std::string_view ON_SCROLL = "ScrollableMovieEvent:ON_SCROLL";
    static constexpr std::string_view ON_SCROLL_COMPLETE = "ScrollableMovieEvent:ON_SCROLL_COMPLETE";

    ScrollableMovieEvent(std::string_view type, rt::Point position, bool bubbles = false, std::any data = {})
        : rt::Event(std::string(type), bubbles, std::move(data)), _position(position) {}
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<ScrollableMovieEvent>(*this);
    }
    rt::Point position() const { return _position; }

private:
    rt::Point _position;
};

}  // namespace tarnwick::core

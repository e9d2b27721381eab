// What a scrollable movie needs of a scroll bar: its axis, a way to place the thumb by ratio
// (0..1, no event), and its reports of the ratio while the player drags it.
#pragma once

#include <functional>

#include "runtime/events/Subscription.h"

namespace tarnwick::core {

class IScrollBar {
public:
    virtual ~IScrollBar() = default;
    virtual bool isHorizontal() const = 0;
    virtual void setScrollPosition(double ratio) = 0;
    // Called with the bar's ratio on every update the player makes.
    [[nodiscard]] virtual rt::Subscription onScrollUpdate(std::function<void(double ratio)> listener) = 0;
};

}  // namespace tarnwick::core

// A thumb movie that slides along one axis between two positions (in its parent's coordinates)
// and reports where it is as a ratio from 0 to 1. Dragging the thumb or turning the mouse wheel
// (5 % of the range a notch) sends SCROLL_UPDATE; a touch beginning and ending on the thumb sends
// SCROLL_START and SCROLL_END. `setScrollPosition` moves the thumb without an event (for lists
// that scrolled themselves). It is the IScrollBar that a bounded scrollable movie follows; after
// `dispose` it ignores placements.
#pragma once

#include <string_view>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/core/IScrollBar.h"

namespace tarnwick::ui {

class AnimScrollBarEvent : public rt::Event {
public:
    static constexpr std::string_view SCROLL_UPDATE = "AnimScrollBarEvent:SCROLL_UPDATE";
    static constexpr std::string_view SCROLL_START = "AnimScrollBarEvent:SCROLL_START";
    static constexpr std::string_view SCROLL_END = "AnimScrollBarEvent:SCROLL_END";
    AnimScrollBarEvent(std::string_view type, double currentPosition, double scrollRatio,
                       bool bubbles = false)
        : rt::Event(std::string(type), bubbles), currentPosition(currentPosition), scrollRatio(scrollRatio) {}
    std::unique_ptr<rt::Event> clone() const override {
        return std::make_unique<AnimScrollBarEvent>(type(), currentPosition, scrollRatio, bubbles());
    }
    double currentPosition;
    double scrollRatio;
};

class AnimScrollBar : public core::AnimMovieWrapper, public core::IScrollBar {
public:
    AnimScrollBar(std::shared_ptr<rt::DisplayObject> thumb, double minPos, double maxPos,
                  bool horizontal = false);

    void setScrollPosition(double ratio) override;
    void disable();
    void enable();
    bool isHorizontal() const override { return _isHorizontal; }
    // Called with the ratio of every SCROLL_UPDATE.
    [[nodiscard]] rt::Subscription onScrollUpdate(std::function<void(double ratio)> listener) override;
    double curPos() const { return _curPos; }
    void onDispose() override;

private:
    void moveTo(double position);
    double axis() const;
    void setAxis(double v);

    double _minPos, _maxPos;
    bool _isHorizontal;
    double _curPos;
    rt::Subscription _touchSub, _wheelSub;
};

}  // namespace tarnwick::ui

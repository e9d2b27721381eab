// A thumb movie that slides along one axis between two positions (in its parent's coordinates)
// and reports where it is as a ratio from 0 to 1. Dragging the thumb or turning the mouse wheel
// (5 % of the range a notch) sends SCROLL_UPDATE; a touch beginning and ending on the thumb sends
// SCROLL_START and SCROLL_END. `setScrollPosition` moves the thumb without an event (for lists
// that scrolled themselves).
#pragma once

#include <string_view>

#include "com/tarnwick/ui/MovieHolder.h"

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

class AnimScrollBar : public MovieHolder {
public:
    AnimScrollBar(std::shared_ptr<rt::DisplayObject> thumb, double minPos, double maxPos,
                  bool horizontal = false);

    void setScrollPosition(double ratio);
    void disable();
    void enable();
    bool isHorizontal() const { return _isHorizontal; }
    double curPos() const { return _curPos; }
    void dispose() override;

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

#pragma once

// An event: a string type, whether it bubbles, optional data, and the dispatch state (target,
// current target, stop flags) filled in by EventDispatcher. There is no capture phase. Events are
// dispatched by reference; `clone` makes a fresh copy (same type, bubbles and data, no dispatch
// state) for re-dispatching elsewhere. Subclasses override `clone` to copy their own fields.

#include <any>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class EventDispatcher;

class Event {
public:
    static constexpr std::string_view ADDED = "added";
    static constexpr std::string_view REMOVED = "removed";
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";
    static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr std::string_view ENTER_FRAME = "enterFrame";
    static constexpr std::string_view RESIZE = "resize";
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view CHANGE = "change";

    explicit Event(std::string type, bool bubbles = false, std::any data = {});
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    const std::string& type() const { return _type; }
    bool bubbles() const { return _bubbles; }
    const std::any& data() const { return _data; }
    void setData(std::any data) { _data = std::move(data); }

    EventDispatcher* target() const { return _target; }
    EventDispatcher* currentTarget() const { return _currentTarget; }

    // No further dispatcher of the bubble chain gets the event; the current one finishes its listeners.
    void stopPropagation() { _stopsPropagation = true; }
    // No further listener at all, not even on the current dispatcher.
    void stopImmediatePropagation() {
        _stopsPropagation = true;
        _stopsImmediatePropagation = true;
    }
    bool isPropagationStopped() const { return _stopsPropagation; }
    bool isImmediatePropagationStopped() const { return _stopsImmediatePropagation; }

    virtual std::unique_ptr<Event> clone() const;

private:
    friend class EventDispatcher;
    std::string _type;
    bool _bubbles = false;
    std::any _data;
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
    bool _stopsPropagation = false;
    bool _stopsImmediatePropagation = false;
};

// Sent to every object on the stage once a frame, after the juggler ran.
class EnterFrameEvent : public Event {
public:
    explicit EnterFrameEvent(double passedTime) : Event(std::string(ENTER_FRAME)), _passedTime(passedTime) {}
    double passedTime() const { return _passedTime; }
    std::unique_ptr<Event> clone() const override { return std::make_unique<EnterFrameEvent>(_passedTime); }

private:
    double _passedTime;
};

// Sent by the stage when the native (window) size changes; carries the new native size.
class ResizeEvent : public Event {
public:
    ResizeEvent(int width, int height) : Event(std::string(RESIZE)), _width(width), _height(height) {}
    int width() const { return _width; }
    int height() const { return _height; }
    std::unique_ptr<Event> clone() const override { return std::make_unique<ResizeEvent>(_width, _height); }

private:
    int _width, _height;
};

}  // namespace rt

#pragma once

// Turns raw pointer input into touch events on a stage. The window layer (or a test) reports each
// finger or mouse button by id (the mouse is 0) at stage coordinates:
//   - pointerDown: hit test; the object found becomes the touch's target for its whole life;
//   - pointerMove / pointerUp: MOVED / ENDED go to that same target, wherever the pointer is;
//     before ENDED, the stage gets Stage::NATIVE_RELEASE (data: the ENDED Touch) for every release
//     of a press, wherever it began: the device's own release event, where actions that need a
//     user gesture run. Touches cancelled by `cancelAll` raise no native release;
//   - mouseHover: the mouse moving with no button down: hit test, HOVER to the object under it; when
//     that object changes, the old one gets an event without a touch over it (so it sees the exit);
//   - mouseLeave: the pointer left the window;
//   - wheel: a WheelEvent on the object under the pointer;
//   - keyDown / keyUp: a KeyboardEvent on the stage.
// Hit tests skip invisible and untouchable subtrees, respect clip rects, hit alpha-0 objects and
// fall through to the stage. Touch events bubble up to the stage. Every event carries all current
// touches; those that did not change are STATIONARY.
//
// Handlers may change the display list: the processor holds every object it is about to send an
// event to until that event is dispatched, so that an object a handler removes (a hover exit taking
// the next target off the stage) still gets its own event and is freed afterwards.

#include <optional>
#include <vector>

#include "runtime/events/TouchEvent.h"

namespace rt {

class Stage;

class TouchProcessor {
public:
    explicit TouchProcessor(Stage& stage) : _stage(stage) {}

    void pointerDown(int id, Point stagePosition);
    void pointerMove(int id, Point stagePosition);
    void pointerUp(int id, Point stagePosition);
    void mouseHover(Point stagePosition);
    void mouseLeave();
    void wheel(float delta, Point stagePosition);
    void keyDown(uint32_t keyCode, uint32_t charCode = 0, bool shift = false, bool ctrl = false,
                 bool alt = false);
    void keyUp(uint32_t keyCode, uint32_t charCode = 0, bool shift = false, bool ctrl = false,
               bool alt = false);
    // Ends every touch where it is (focus lost).
    void cancelAll();

    int activeTouches() const { return static_cast<int>(_touches.size()); }
    bool isDown(int id) const;
    // The object the mouse hovers (or presses), or nullptr.
    DisplayObject* hoverTarget() const;
    // True when that object or one of its ancestors asks for the hand cursor.
    bool wantsHandCursor() const;

private:
    struct Active {
        int id;
        TouchPhase phase;
        Point position, previous;
        Touch touch() const;
        DisplayObject* targetObject() const;
        std::weak_ptr<DisplayObject> target;
        DisplayObject* plainTarget = nullptr;
    };
    // An object held for a dispatch: owned while it is owned by a shared_ptr (the stage may not be).
    struct Held {
        std::shared_ptr<DisplayObject> owner;
        DisplayObject* object = nullptr;
    };
    static Held hold(DisplayObject* object);
    Active makeActive(int id, TouchPhase phase, Point position, DisplayObject* target) const;
    Held hit(Point p) const;
    void endTouch(int id, Point p);
    std::vector<Touch> snapshot(const Active* changed) const;
    void send(const Held& target, const std::vector<Touch>& touches);

    Stage& _stage;
    std::vector<Active> _touches;
    std::optional<Active> _hover;
};

}  // namespace rt

/*
 * Filters the carried touches by phase, id and target. An absent phase or id matches everything,
 * but a null target matches nothing, because isTouching rejects it.
 */
#include "runtime/events/TouchEvent.h"

namespace rt {

TouchEvent::TouchEvent(std::vector<Touch> touches, bool shiftKey, bool ctrlKey)
    : Event(std::string(TOUCH), true), _touches(std::move(touches)), _shift(shiftKey), _ctrl(ctrlKey) {}

std::vector<Touch> TouchEvent::getTouches(const DisplayObject* target,
                                          std::optional<TouchPhase> phase) const {
    // The results are copies, so they stay usable after the event is gone.
    std::vector<Touch> out;
    for (auto& t : _touches)
        if ((!phase || t.phase() == *phase) && t.isTouching(target)) out.push_back(t);
    return out;
}

std::optional<Touch> TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase,
                                          std::optional<int> id) const {
    for (auto& t : _touches)
        if ((!phase || t.phase() == *phase) && (!id || t.id() == *id) && t.isTouching(target)) return t;
    return std::nullopt;
}

bool TouchEvent::interactsWith(const DisplayObject* target) const {
    return getTouch(target).has_value();
}

std::unique_ptr<Event> TouchEvent::clone() const {
    // Touches keep their targets and phases in the clone; only the dispatch state starts afresh.
    return std::make_unique<TouchEvent>(_touches, _shift, _ctrl);
}

}  // namespace rt

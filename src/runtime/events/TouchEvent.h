#pragma once

// The one touch event ("touch", bubbling). It carries every touch that exists at that moment: the
// ones that changed, and the others as STATIONARY (or HOVER). Listeners pick theirs with
// `getTouch(this, phase)`.

#include <optional>
#include <string_view>
#include <vector>

#include "runtime/events/Event.h"
#include "runtime/events/Touch.h"

namespace rt {

class TouchEvent : public Event {
public:
    static constexpr std::string_view TOUCH = "touch";

    explicit TouchEvent(std::vector<Touch> touches, bool shiftKey = false, bool ctrlKey = false);

    const std::vector<Touch>& touches() const { return _touches; }
    // The touches over `target` (or inside it), optionally only of one phase.
    std::vector<Touch> getTouches(const DisplayObject* target, std::optional<TouchPhase> phase = {}) const;
    // The first of those, or nullopt.
    std::optional<Touch> getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = {},
                                  std::optional<int> id = {}) const;
    bool interactsWith(const DisplayObject* target) const;
    bool shiftKey() const { return _shift; }
    bool ctrlKey() const { return _ctrl; }

    std::unique_ptr<Event> clone() const override;

private:
    std::vector<Touch> _touches;
    bool _shift, _ctrl;
};

}  // namespace rt

/*
 * Both changes write `_active` and leave `_chosen` alone, so what found() answers afterwards
 * depends on whether the object was chosen.
 */
#include "com/tarnwick/hog/HiddenObject.h"

#include "com/tarnwick/debug/GlobalLogger.h"

namespace tarnwick::hog {

void HiddenObject::setActive(bool active) {
    if (active && _active) {
        debug::GlobalLogger::instance().log(
            "[HiddenObject : Warning] Attempted to activate hidden object that is already active");
        return;
    }
    _active = active;
}

void HiddenObject::setFound(bool found) {
    if (found) {
        // Only warns: the state below still changes, but found() stays false without `_chosen`.
        if (!_chosen) debug::GlobalLogger::instance().log("Warning: setting found on non-chosen object");
        _active = false;
        complete = true;
    } else {
        _active = true;
    }
}

}  // namespace tarnwick::hog

/*
 * Writes debug text to the trace log and multiplies scales up the display tree.
 */
#include "com/tarnwick/utils/DataUtils.h"

#include "com/tarnwick/debug/TraceLog.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace tarnwick::utils {

void DataUtils::traceString(std::string_view value) {
    if (DEBUG_MODE) debug::TraceLog::write(value);
}

void DataUtils::traceObject(const core::Props& object) {
    for (const auto& [name, value] : object) traceString(name + " :: " + core::propToText(value));
}

// Runs from the object up to the root, whose parent is null: 0.5 inside a parent of 2 gives 1. An
// odd number of mirrored (negative) scales gives a negative result; rotation is not considered.
double DataUtils::globalScaleX(const rt::DisplayObject* object) {
    double scale = 1;
    for (const rt::DisplayObject* o = object; o; o = o->parent()) scale *= o->scaleX();
    return scale;
}

double DataUtils::globalScaleY(const rt::DisplayObject* object) {
    double scale = 1;
    for (const rt::DisplayObject* o = object; o; o = o->parent()) scale *= o->scaleY();
    return scale;
}

}  // namespace tarnwick::utils

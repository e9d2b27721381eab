#include "com/tarnwick/utils/DataUtils.h"

#include "com/tarnwick/debug/TraceLog.h"

namespace tarnwick::utils {

void DataUtils::traceString(std::string_view value) {
    if (DEBUG_MODE) debug::TraceLog::write(value);
}

void DataUtils::traceObject(const core::Props& object) {
    for (const auto& [name, value] : object) traceString(name + " :: " + core::propToText(value));
}

}  // namespace tarnwick::utils

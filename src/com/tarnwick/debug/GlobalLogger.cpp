/*
 * Hands each text unchanged to DataUtils::traceString and adds no level or prefix of its own.
 */
#include "com/tarnwick/debug/GlobalLogger.h"

#include "com/tarnwick/utils/DataUtils.h"

namespace tarnwick::debug {

GlobalLogger::GlobalLogger()
    : Singleton("[Error : GlobalLogger] Can no instantiate singleton GlobalLogger") {}

void GlobalLogger::log(std::string_view text) {
    utils::DataUtils::traceString(text);
}

}  // namespace tarnwick::debug

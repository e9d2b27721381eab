/*
 * Answers with fixed values and writes a trace line for the calls defined here; callForPromo()
 * returns false, which tells a fetch pass that no answer will follow, so the pass doesn't wait for
 * this handler.
 */
#include "com/halcyra/platform/offers/DefaultOfferHandler.h"

#include "com/tarnwick/debug/TraceLog.h"

namespace halcyra::platform {

using tarnwick::debug::TraceLog;

bool DefaultOfferHandler::callForPromo() {
    TraceLog::write("DEFAULTOFFERHANDLER:CALLFORPROMO");
    return false;
}

void DefaultOfferHandler::launchPromo(const std::optional<std::string>&) {
    TraceLog::write("DEFAULTOFFERHANDLER:LAUNCHPROMO");
}

void DefaultOfferHandler::badPromo(const std::string&) {
    TraceLog::write("DEFAULTOFFERHANDLER:BADPROMO");
}

std::string DefaultOfferHandler::offerHandlerName() {
    TraceLog::write("DEFAULTOFFERHANDLER:OFFERHANDLERNAME");
    return "default";
}

}  // namespace halcyra::platform

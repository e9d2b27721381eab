// The offer handler classes the platform's providers may name, by short class name, and the turning
// of a "getOfferProviders" answer into handlers of a manager. The partner handlers
// ("DodevEdoroOfferHandler", "TrialPayOfferHandler") are listed from the start; others register their
// classes here; a provider naming a class that is not listed, or whose handler cannot be built or
// initialised, is logged and skipped.
#pragma once

#include <functional>
#include <string>

#include "com/halcyra/platform/dto/PlatformRecords.h"
#include "com/halcyra/platform/offers/IOfferManager.h"

namespace halcyra::platform {

class OfferHandlerClasses {
public:
    using Factory = std::function<OfferHandlerPtr(const OfferProvider&)>;

    static void add(const std::string& shortName, Factory factory);
    static void remove(const std::string& shortName);
    // The handler of that class built from the provider, or none when the class is not listed.
    static OfferHandlerPtr create(const std::string& shortName, const OfferProvider& provider);

    // Registers the answer's providers' handlers in the manager (a default handler for an absent or
    // empty list, then no fetch pass), then runs a fetch pass. An answer with errors creates nothing.
    static void createOfferHandlers(IOfferManager& manager, const rt::Value& answer);
};

}  // namespace halcyra::platform

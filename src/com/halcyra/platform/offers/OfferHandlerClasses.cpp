/*
 * Maps short class names to handler factories in one process-wide table and uses it to turn a
 * provider answer into registered handlers. `add`, `remove` and `create` all reach the table
 * through `table()`, which builds it on first use. `createOfferHandlers` then looks up, builds and
 * initialises a handler for each provider record, registers it with the manager and ends with a
 * fetch pass.
 */
#include "com/halcyra/platform/offers/OfferHandlerClasses.h"

#include <map>

#include "com/halcyra/platform/offers/DefaultOfferHandler.h"
#include "com/halcyra/platform/offers/DodevEdoroOfferHandler.h"
#include "com/halcyra/platform/offers/TrialPayOfferHandler.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/debug/TraceLog.h"

namespace halcyra::platform {

using tarnwick::debug::TraceLog;

namespace {

// The partner handlers every build knows.
std::map<std::string, OfferHandlerClasses::Factory> partnerClasses() {
    return {{"DodevEdoroOfferHandler",
             [](const OfferProvider& p) { return std::make_shared<DodevEdoroOfferHandler>(p); }},
            {"TrialPayOfferHandler",
             [](const OfferProvider& p) { return std::make_shared<TrialPayOfferHandler>(p); }}};
}

// Built on the first call, so classes can be added in any start-up order. The reset given to the
// singleton registry puts the partner classes back and drops whatever `add` brought in.
std::map<std::string, OfferHandlerClasses::Factory>& table() {
    static std::map<std::string, OfferHandlerClasses::Factory> t = partnerClasses();
    static bool registered = false;
    if (!registered) {
        // Set before the registry call, so a reset that came back into `table()` would not
        // register a second time.
        registered = true;
        tarnwick::core::SingletonRegistry::add("halcyra::platform::OfferHandlerClasses",
                                               [] { table() = partnerClasses(); });
    }
    return t;
}

bool hasErrors(const rt::Value& answer) {
    const rt::Value& errors = answer.get("errors");
    return errors.isList() && !errors.listItems().empty();
}

}  // namespace

// An existing name is overwritten, even that of a partner class.
void OfferHandlerClasses::add(const std::string& shortName, Factory factory) {
    table()[shortName] = std::move(factory);
}

void OfferHandlerClasses::remove(const std::string& shortName) {
    table().erase(shortName);
}

OfferHandlerPtr OfferHandlerClasses::create(const std::string& shortName, const OfferProvider& provider) {
    auto it = table().find(shortName);
    return it == table().end() ? nullptr : it->second(provider);
}

void OfferHandlerClasses::createOfferHandlers(IOfferManager& manager, const rt::Value& answer) {
    if (hasErrors(answer)) {
        TraceLog::write("[P2 : Error] Could not get offer providers. " +
                        answer.get("errors").toDebugString());
        return;
    }
    // A `data` that is missing or no list becomes an empty list and so takes the default handler
    // path.
    std::vector<rt::Value> providers =
        answer.get("data").isList() ? answer.get("data").listItems() : std::vector<rt::Value>{};
    if (providers.empty()) {
        TraceLog::write(
            "PlatformImpl:createOfferHandlers() -DEBUG- Offer handlers is null or zero, creating default "
            "handler "
            "and returning...");
        manager.addOfferHandler(std::make_shared<DefaultOfferHandler>(), "default");
        return;
    }
    for (auto& v : providers) {
        // A list holding only such entries still counts as non-empty: no default handler is made,
        // but the fetch pass runs.
        if (!v.isObject()) continue;
        OfferProvider provider = rt::fromValue<OfferProvider>(v);
        TraceLog::write(
            "PlatformImpl:createOfferHandlers() -DEBUG- Creating new offer handler of class "
            "'com.halcyra.platform.offers." +
            provider.offerHandlerName + "'...");
        OfferHandlerPtr handler;
        try {
            handler = create(provider.offerHandlerName, provider);
            // Initialising comes before registration, so a handler that throws here, as TrialPay
            // does without a page, never reaches the manager.
            if (handler) handler->initialize();
        } catch (const std::exception&) {
            handler.reset();
        }
        if (!handler) {
            TraceLog::write(
                "PlatformImpl:createOfferHandlers() -DEBUG- Error when getting class definition or creating "
                "new "
                "offer handler class. Skipping...");
            continue;
        }
        // The key is the handler's own name, not the class name: "TrialPayOfferHandler" is
        // registered under "TrialPay".
        manager.addOfferHandler(handler, handler->name());
    }
    manager.getPromos();
}

}  // namespace halcyra::platform

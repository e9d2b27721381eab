// The offer manager: handlers by key in registration order (a handler registered again under its key
// keeps the key's place). A fetch pass asks every handler for a promotion and ends with exactly one
// PROMOS_AVAILABLE or NO_PROMOS_AVAILABLE, also when handlers answer from inside `callForPromo`: such
// an answer is held until the handler's `callForPromo` returns and counted only when it returned true.
// A new pass replaces one still running. The best handler is the ready one of greatest weight, the
// first registered on a tie.
#pragma once

#include <map>
#include <set>

#include "com/halcyra/platform/offers/IOfferManager.h"
#include "runtime/events/Subscription.h"

namespace halcyra::platform {

class DefaultOfferManager : public IOfferManager {
public:
    void initialize() override;
    void getPromos() override;
    OfferHandlerPtr showBestCurrentPromo(const std::optional<std::string>& metadata) override;
    bool isShowing() const override;
    std::optional<std::string> offerHandlerName() const override { return std::nullopt; }
    bool isOfferAvailable() const override;
    void addOfferHandler(OfferHandlerPtr handler, const std::string& key) override;
    void removeOfferHandler(const std::string& key) override;
    OfferHandlerPtr getOfferHandler(const std::string& key) const override;
    OfferHandlerPtr getCurrentBest() const override;
    std::vector<std::pair<std::string, OfferHandlerPtr>> getAllHandlers() const override;

private:
    struct Entry {
        std::string key;
        OfferHandlerPtr handler;
        rt::Subscription resultSub;
    };
    void answered(IOfferHandler* handler, bool loaded);
    void finishIfDone();

    std::vector<Entry> _entries;
    // The fetch pass.
    int _outstanding = 0;
    int _loaded = 0;
    bool _asking = false;
    bool _passOpen = false;
    std::set<IOfferHandler*> _waiting;
    IOfferHandler* _current = nullptr;  // the handler inside its callForPromo
    std::optional<bool> _earlyAnswer;   // what it answered from inside
    rt::SubscriptionBag _passSubs;
};

}  // namespace halcyra::platform

// Sponsored video promotions of the DodevEdoro partner, rewarded through redemption codes.
//
// Each request for a promotion is an entry {promoName "promo_<n>", available, responded, itemKey,
// bad, offerHandlerName} handed to the partner interface as is. An answered, available entry that is
// not bad is reused by the next request instead of asking the partner again; a partner that does not
// answer within PROMO_FETCH_TIMEOUT gives PROMO_LOAD_FAILED. A launch raises PROMO_LAUNCHED on the
// offer manager; during the promotion the partner hands over a code, which the platform redeems
// ("redeemVEXCode": the code, the metadata and "wt", with the client's retries: the platform answers
// a repeated code as before). When the promotion closes, the redemption's answer (the whole envelope)
// goes out as PROMO_RESULT and then the close as PROMO_CLOSED on the manager; an entry closed for
// "buy_item" or "redeemed" is marked bad. A close that comes while the redemption is still under way
// waits for it, so the reward is never dropped. A redemption that fails for good gives PROMO_RESULT
// {result "FAILED"} and the partner is told with an empty record.
//
// The partner interface comes from the installed factory (the runtime's stand-in); without one the
// handler cannot be built. Logged records go through the redacting dump: no code or token in the log.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/halcyra/platform/FollowedRequests.h"
#include "com/halcyra/platform/dto/PlatformRecords.h"
#include "com/halcyra/platform/offers/IOfferHandler.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "runtime/events/LifeToken.h"
#include "runtime/services/PartnerOffers.h"

namespace halcyra::platform {

class DodevEdoroOfferHandler : public IOfferHandler {
public:
    static constexpr double PROMO_FETCH_TIMEOUT = 5000;  // ms
    static constexpr const char* PARTNER_ID = "wt";
    using PartnerFactory = std::function<std::unique_ptr<rt::PartnerOffers>()>;

    // Where the handlers get their partner interface (the shell installs the stand-in's).
    static void setPartnerFactory(PartnerFactory factory);

    explicit DodevEdoroOfferHandler(const std::optional<OfferProvider>& options = std::nullopt,
                                    tarnwick::core::FrameTicker* ticker = nullptr);
    ~DodevEdoroOfferHandler() override;

    void initialize() override;
    bool callForPromo() override;
    bool isPromoReady() const override;
    double weight() const override { return _weight; }
    void setWeight(double weight) override { _weight = weight; }
    std::string name() const override { return _name; }
    void launchPromo(const std::optional<std::string>& metadata) override;
    void badPromo(const std::string& promo) override;
    std::string offerHandlerName() override { return _offerHandlerName; }
    bool isShowing() const override { return _isShowing; }

    // The entries, for tests.
    std::vector<rt::Value> promos() const;
    rt::PartnerOffers& partner() { return *_partner; }

private:
    struct Promo {
        std::string promoName;
        bool available = false;
        bool responded = false;
        std::string itemKey;
        bool bad = false;
        std::string offerHandlerName;
        rt::Value toValue() const;
    };
    void onPromoAnswer(const rt::Value& record);
    void onPromoClosed(const rt::Value& record);
    void onCodeToRedeem(const rt::Value& record);
    void onRedeemed(const rt::Value& answer);
    void redemptionFailed();
    void finishClose(const rt::Value& record);
    Promo* find(const std::string& promoName);
    void raise(std::string_view type, const rt::Value& obj);
    void raiseOnManager(std::string_view type, const rt::Value& obj);

    std::string _name = "default";
    std::string _offerHandlerName = "default";
    double _weight = 0;
    std::unique_ptr<rt::PartnerOffers> _partner;
    std::vector<Promo> _promos;
    int _numPromos = 0;
    std::optional<std::string> _currentPromo;
    std::optional<std::string> _metadata;
    bool _isShowing = false;
    std::optional<rt::Value> _curPurchaseResult;
    rt::Value _vexCodeObj;
    bool _redeeming = false;
    std::optional<rt::Value> _heldClose;  // a close that waits for the redemption
    tarnwick::core::FrameTicker* _ticker;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _fetchTimer;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _retiredTimer;  // replaced, maybe still dispatching
    rt::Subscription _fetchSub;
    FollowedRequests _redemptions;
    rt::LifeToken _life;
};

}  // namespace halcyra::platform

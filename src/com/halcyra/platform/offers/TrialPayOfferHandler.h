// TrialPay offers through the hosting web page (web build only). The page lists the offers
// ("cbTrialPayAvailablity"); a launch records an impression and shows the first offer a second
// later; a completed offer is redeemed by the platform ("redeemTrialPay" with the metadata, 3
// retries) and its answer's `data` goes out as PROMO_RESULT ({result "FAILED"} for an answer with
// errors, an unreadable one, or a redemption that failed for good); the overlay's close raises
// PROMO_CLOSED on the offer manager and asks the page again. Without a page `initialize` throws, so
// the offer manager's table skips the provider.
#pragma once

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

namespace halcyra::platform {

class TrialPayOfferHandler : public IOfferHandler {
public:
    static constexpr double DISPLAY_STEP = 500;  // ms; the offer shows after two steps
    static constexpr int REDEEM_RETRIES = 3;

    explicit TrialPayOfferHandler(const std::optional<OfferProvider>& provider = std::nullopt,
                                  tarnwick::core::FrameTicker* ticker = nullptr);
    ~TrialPayOfferHandler() override;

    void initialize() override;
    bool callForPromo() override;
    bool isPromoReady() const override { return !_offers.empty(); }
    double weight() const override { return _weight; }
    void setWeight(double weight) override { _weight = weight; }
    std::string name() const override { return "TrialPay"; }
    void launchPromo(const std::optional<std::string>& metadata) override;
    void badPromo(const std::string&) override {}
    std::string offerHandlerName() override { return "TrialPayOfferHandler"; }
    bool isShowing() const override { return _isShowing; }

private:
    PageBridge* page() const;
    void onAvailable(const rt::Value& list);
    void onComplete(const rt::Value& record);
    void onClose();
    void display();
    void raise(std::string_view type, const rt::Value& obj);

    double _weight = 0;
    std::vector<rt::Value> _offers;
    rt::Value _shown;
    std::optional<std::string> _metadata;
    bool _isShowing = false;
    tarnwick::core::FrameTicker* _ticker;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _displayTimer;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _retiredTimer;
    rt::Subscription _displaySub;
    FollowedRequests _redemptions;
    rt::LifeToken _life;
};

}  // namespace halcyra::platform

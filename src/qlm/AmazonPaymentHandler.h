// Sells the platform's store items through Amazon in-app purchasing and has the platform verify each
// receipt.
//
// A purchase: the waiting popup, the store's purchase, "verifyAmazonPurchase" (the buyer's Amazon
// user id and the receipt id, 3 retries), then the receipt is reported fulfilled ("FULFILLED" after
// an "OK", "UNAVAILABLE" after a refusal) and the caller's callback gets the outcome {result: the
// verification's data}. Each verification is paired with its receipt id. A response without a
// receipt calls back once without `result`. A receipt whose verification got no answer with data
// stays unfulfilled: at start the handler asks the store for its purchase updates and verifies every
// receipt not yet fulfilled, handing the answers to the recovered-purchase hook. The rest of the
// contract is the store handlers' (StorePaymentHandler).
#pragma once

#include "qlm/StorePaymentHandler.h"
#include "runtime/services/AmazonBilling.h"

namespace qlm {

class AmazonPaymentHandler : public StorePaymentHandler {
public:
    AmazonPaymentHandler(std::shared_ptr<halcyra::platform::PlatformClient> platform,
                         rt::AmazonBilling& billing, Hooks hooks,
                         tarnwick::core::FrameTicker* ticker = nullptr);
    ~AmazonPaymentHandler() override;

    void purchaseItem(const std::string& itemName, Callback callback,
                      const std::optional<std::string>& metadata = std::nullopt) override;

private:
    void onItems(const std::vector<halcyra::platform::BuyableItem>& items);
    void onPurchaseUpdates(const rt::AmazonBilling::PurchaseUpdatesResponse& response);
    void settle(const std::string& receiptId, const std::string& sku, bool ok) override;

    rt::AmazonBilling& _billing;
};

}  // namespace qlm

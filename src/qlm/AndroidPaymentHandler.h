// Sells the platform's store items through Google Play and has the platform verify each purchase.
//
// A purchase: the waiting popup, the store's purchase flow, "verifyAndroidPurchase" (signature and
// signed data, 3 retries), then the product is consumed and the caller's callback gets the outcome
// {result: the verification's data}. Each verification is paired with its own purchase by the
// purchase token of the signed data, so overlapping verifications consume each their own product.
// A store failure or cancel calls back once without `result`. A purchase is consumed only after an
// answer with data ("OK" or a definite refusal); otherwise it stays owned, to be verified again at
// the next inventory load. Purchases found owned at start (and after each consume) are verified one
// after another and handed to the recovered-purchase hook, never to a caller's callback. The rest of
// the contract is the store handlers' (StorePaymentHandler).
#pragma once

#include <set>
#include <string>

#include "qlm/StorePaymentHandler.h"
#include "runtime/services/GooglePlayBilling.h"

namespace qlm {

class AndroidPaymentHandler : public StorePaymentHandler {
public:
    // The application's Google Play licence key (Base64 DER), a build setting.
    static inline std::string ANDROID_PUBLIC_KEY;

    AndroidPaymentHandler(std::shared_ptr<halcyra::platform::PlatformClient> platform,
                          rt::GooglePlayBilling& billing, Hooks hooks,
                          tarnwick::core::FrameTicker* ticker = nullptr);
    ~AndroidPaymentHandler() override;

    void purchaseItem(const std::string& itemName, Callback callback,
                      const std::optional<std::string>& metadata = std::nullopt) override;

private:
    void onItems(const std::vector<halcyra::platform::BuyableItem>& items);
    void loadInventory();
    void verifySigned(const std::string& signature, const std::string& signedData, Callback callback);
    void settle(const std::string& key, const std::string& productId, bool ok) override;

    rt::GooglePlayBilling& _billing;
    // Products whose purchase or consumption the store has not answered yet: the inventory may
    // still list them, and their own answer settles them.
    std::multiset<std::string> _awaitingStore;
};

}  // namespace qlm

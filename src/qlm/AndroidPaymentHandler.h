// Sells the platform's store items through Google Play and has the platform verify each purchase.
//
// A purchase: the waiting popup, the store's purchase flow, "verifyAndroidPurchase" (signature and
// signed data, 3 retries), then the product is consumed and the caller's callback gets the outcome
// {result: the verification's data}. Each verification is paired with its own purchase by the
// purchase token of the signed data, so overlapping verifications consume each their own product.
// A purchase calls its callback exactly once: a store failure or cancel, an answer without data, or
// a verification that failed for good (unless the connection-lost screen holds it for a re-send)
// gives an outcome without `result`. A purchase is consumed only after an answer with data ("OK" or
// a definite refusal); an answer with errors, or none, leaves it owned, to be verified again at the
// next inventory load. Purchases found owned at start (and after each consume) are verified one
// after another and handed to the recovered-purchase hook (the player-state manager's redemption),
// never to a caller's callback.
//
// `dispose` detaches the handler: no store or platform answer is handled after it. The waiting
// popup closes 250 ms after the store's answer. No purchase token, signature or signed data is logged.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/halcyra/platform/PaymentHandler.h"
#include "com/halcyra/platform/PlatformClient.h"
#include "com/halcyra/platform/dto/PlatformRecords.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "runtime/services/GooglePlayBilling.h"

namespace qlm {

class AndroidPaymentHandler : public halcyra::platform::PaymentHandler {
public:
    // The application's Google Play licence key (Base64 DER), a build setting.
    static inline std::string ANDROID_PUBLIC_KEY;
    static constexpr double WAIT_CLOSE_DELAY = 250;  // ms after the store's answer
    static constexpr int VERIFY_RETRIES = 3;

    struct Hooks {
        // Shows the waiting popup in its pending state; gives what closes it.
        std::function<std::function<void()>()> showWaitingPopup;
        // Where the verification answer of a purchase recovered from the inventory goes.
        std::function<void(const rt::Value& answer)> redeemRecovered;
        // Whether the connection-lost screen holds a failed platform request for a re-send.
        std::function<bool(const rt::AsyncTokenPtr& token)> heldForResend;
        // The item list (the facade's `getBuyableItems` when absent).
        std::function<void(std::function<void(const std::vector<halcyra::platform::BuyableItem>&)>)> items;
    };

    AndroidPaymentHandler(std::shared_ptr<halcyra::platform::PlatformClient> platform,
                          rt::GooglePlayBilling& billing, Hooks hooks,
                          tarnwick::core::FrameTicker* ticker = nullptr);
    ~AndroidPaymentHandler() override;

    void purchaseItem(const std::string& itemName, Callback callback,
                      const std::optional<std::string>& metadata = std::nullopt) override;
    void dispose() override;

    // Verifications under way, for tests.
    size_t pendingVerifications() const { return _pending.size(); }

private:
    struct Pending {
        std::string productId;
        Callback callback;  // absent for a purchase recovered from the inventory
        halcyra::platform::ResultHandler handler;
    };
    void onItems(const std::vector<halcyra::platform::BuyableItem>& items);
    void loadInventory();
    void verify(const std::string& signature, const std::string& signedData, Callback callback);
    void onVerified(const std::string& key, const rt::Value& answer);
    void onFault(const halcyra::platform::PlatformRemoteEvent& e);
    void armClose();
    std::function<void()> guard(std::function<void()> fn) const;

    std::weak_ptr<halcyra::platform::PlatformClient> _platform;
    rt::GooglePlayBilling& _billing;
    Hooks _hooks;
    tarnwick::core::FrameTicker* _ticker;
    std::map<std::string, halcyra::platform::BuyableItem> _buyableItems;
    std::optional<std::string> _metadata;
    std::function<void()> _closeWaitPopup;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _waitCloseTimer;
    rt::Subscription _timerSub;
    std::map<std::string, Pending> _pending;  // by purchase token
    std::map<int, Callback> _inStore;         // purchases the store has not answered, by number
    int _purchases = 0;
    rt::Subscription _faultSub;
    bool _disposed = false;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace qlm

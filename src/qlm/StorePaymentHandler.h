// What the device-store payment handlers share: the waiting popup of a purchase (closed 250 ms after
// the store's answer), each purchase's own callback while the store answers, and the platform's
// verification of each store purchase, paired with it by the store's own key (a purchase token, a
// receipt id) so that overlapping verifications settle each their own purchase.
//
// A purchase calls its callback exactly once. A verification answer with data ("OK" or a definite
// refusal) settles the purchase in the store (consumed, fulfilled) and goes to the purchase's
// callback, or, for a purchase recovered from the store at start, to the recovered-purchase hook
// (the player-state manager's redemption), never to a caller. An answer without data, or a
// verification that failed for good and that the connection-lost screen does not hold for a re-send,
// leaves the purchase unsettled in the store, to be verified again later, and tells its caller once
// with an outcome without `result`.
//
// `dispose` detaches the handler: no store or platform answer is handled after it, and callers still
// waiting hear once. No purchase token, signature, signed data or receipt is logged.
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
#include "runtime/events/LifeToken.h"

namespace qlm {

class StorePaymentHandler : public halcyra::platform::PaymentHandler {
public:
    static constexpr double WAIT_CLOSE_DELAY = 250;  // ms after the store's answer
    static constexpr int VERIFY_RETRIES = 3;

    struct Hooks {
        // Shows the waiting popup in its pending state; gives what closes it.
        std::function<std::function<void()>()> showWaitingPopup;
        // Where the verification answer of a purchase recovered from the store goes.
        std::function<void(const rt::Value& answer)> redeemRecovered;
        // Whether the connection-lost screen holds a failed platform request for a re-send.
        std::function<bool(const rt::AsyncTokenPtr& token)> heldForResend;
        // The item list (the facade's `getBuyableItems` when absent).
        std::function<void(std::function<void(const std::vector<halcyra::platform::BuyableItem>&)>)> items;
    };

    ~StorePaymentHandler() override;
    void dispose() override;

    // Verifications under way, for tests.
    size_t pendingVerifications() const { return _pending.size(); }

protected:
    StorePaymentHandler(std::shared_ptr<halcyra::platform::PlatformClient> platform, Hooks hooks,
                        tarnwick::core::FrameTicker* ticker);

    // The outcome handed to a caller: `result` holds the verification's data when there is any.
    static rt::Value outcomeOf(const rt::Value* data);

    // Starts following the platform's faults; false (logged) when the platform is not connected.
    bool attachToPlatform();
    // Asks for the item list; `onList` runs unless the handler went meanwhile.
    void fetchItems(std::function<void(const std::vector<halcyra::platform::BuyableItem>&)> onList);
    // Keeps the items of the list this store sells (those with an id of its own, `storeId`) and
    // gives those ids.
    std::vector<std::string> keepItemsSoldHere(
        const std::vector<halcyra::platform::BuyableItem>& items,
        std::optional<std::string> halcyra::platform::BuyableItem::*storeId);
    // The kept item of that name, or none (logged) when there is none or the handler went.
    const halcyra::platform::BuyableItem* itemToPurchase(const std::string& itemName) const;
    // Opens the waiting popup and keeps the callback until the store answers; gives the purchase's number.
    int openPurchase(Callback callback, const std::optional<std::string>& metadata);
    // The store answered that purchase: its callback (none when already taken), the popup's close armed.
    Callback storeAnswered(int number);
    // Arms the close of the waiting popup when one is open.
    void armCloseIfOpen();
    // Has the platform verify one store purchase, unless that key is being verified already.
    void verify(const std::string& key, const std::string& storeId, const std::string& operation,
                std::vector<rt::Value> args, Callback callback);
    // Marks a verified purchase done in the store (consume, fulfil); `ok` tells an "OK" from a refusal.
    virtual void settle(const std::string& key, const std::string& storeId, bool ok) = 0;

    // Guards a store callback: false once the handler is gone or disposed.
    bool alive() const { return !_disposed; }
    rt::LifeToken::Weak life() const { return _life.weak(); }

    std::weak_ptr<halcyra::platform::PlatformClient> _platform;
    Hooks _hooks;
    std::map<std::string, halcyra::platform::BuyableItem> _buyableItems;
    std::optional<std::string> _metadata;

private:
    struct Pending {
        std::string storeId;
        Callback callback;  // absent for a purchase recovered from the store
        halcyra::platform::ResultHandler handler;
    };
    void onVerified(const std::string& key, const rt::Value& answer);
    void onFault(const halcyra::platform::PlatformRemoteEvent& e);
    void armClose();

    tarnwick::core::FrameTicker* _ticker;
    std::function<void()> _closeWaitPopup;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _waitCloseTimer;
    rt::Subscription _timerSub;
    std::map<std::string, Pending> _pending;  // by the store's key
    std::map<int, Callback> _inStore;         // purchases the store has not answered, by number
    int _purchases = 0;
    rt::Subscription _faultSub;
    bool _disposed = false;
    rt::LifeToken _life;
};

}  // namespace qlm

/*
 * Carries a store purchase through two waits, first for the device store and then for the
 * platform's verification. openPurchase parks the caller's callback under a number, storeAnswered
 * hands it back, and verify parks it again under the store's key until onVerified, onFault or
 * dispose takes it out. An entry leaves its map before its callback runs, so a callback that
 * re-enters the handler does not meet its own entry. Lambdas handed to the platform or the timer
 * carry a weak life token beside `this`. Failed requests are noticed only after attachToPlatform
 * has succeeded.
 */
#include "qlm/StorePaymentHandler.h"

#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/debug/TraceLog.h"

namespace qlm {

using halcyra::platform::BuyableItem;
using halcyra::platform::PlatformRemoteEvent;
using tarnwick::debug::TraceLog;

StorePaymentHandler::StorePaymentHandler(std::shared_ptr<halcyra::platform::PlatformClient> platform,
                                         Hooks hooks, tarnwick::core::FrameTicker* ticker)
    : _platform(platform), _hooks(std::move(hooks)), _ticker(ticker) {}

StorePaymentHandler::~StorePaymentHandler() = default;

rt::Value StorePaymentHandler::outcomeOf(const rt::Value* data) {
    if (!data || data->isNullish()) return rt::Value::object({});
    return rt::Value::object({{"result", *data}});
}

bool StorePaymentHandler::attachToPlatform() {
    auto platform = _platform.lock();
    if (!platform || !platform->isConnected()) {
        TraceLog::write("Platform not connected, can't initialize payment handler!");
        return false;
    }
    auto life = _life.weak();
    // Held in a member because dispose ends fault handling by clearing it.
    _faultSub =
        platform->addEventListener(PlatformRemoteEvent::PLATFORM_REMOTE_FAULT, [this, life](rt::Event& e) {
            if (life) onFault(static_cast<PlatformRemoteEvent&>(e));
        });
    return true;
}

void StorePaymentHandler::fetchItems(std::function<void(const std::vector<BuyableItem>&)> onList) {
    auto life = _life.weak();
    // The list may arrive after the handler is gone. `life` is tested first, since reading
    // `_disposed` of a destroyed object would itself be invalid.
    auto guarded = [this, life, onList = std::move(onList)](const std::vector<BuyableItem>& items) {
        if (life && !_disposed) onList(items);
    };
    if (_hooks.items)
        _hooks.items(guarded);
    else
        halcyra::platform::P2::instance().getBuyableItems(guarded);
}

std::vector<std::string> StorePaymentHandler::keepItemsSoldHere(
    const std::vector<BuyableItem>& items, std::optional<std::string> BuyableItem::*storeId) {
    std::vector<std::string> ids;
    for (const auto& item : items) {
        // The caller chooses the id field through a pointer to member, so one loop serves stores
        // with different id fields.
        const auto& id = item.*storeId;
        if (!id || id->empty()) continue;
        ids.push_back(*id);
        // Of two items with the same name the later one is kept, while both ids are returned.
        _buyableItems[item.name] = item;
    }
    return ids;
}

const BuyableItem* StorePaymentHandler::itemToPurchase(const std::string& itemName) const {
    auto it = _buyableItems.find(itemName);
    if (!alive() || it == _buyableItems.end()) {
        TraceLog::write("Could not purchase " + itemName + " item does not exist");
        return nullptr;
    }
    // Points into the map, whose nodes do not move; a later keepItemsSoldHere with the same name
    // overwrites the item in place.
    return &it->second;
}

int StorePaymentHandler::openPurchase(Callback callback, const std::optional<std::string>& metadata) {
    _metadata = metadata;
    if (_hooks.showWaitingPopup) {
        auto close = _hooks.showWaitingPopup();
        // With a popup still open, its closer would be lost when the new one is stored. The two
        // are chained, older first, so one timer run closes both.
        if (_closeWaitPopup && close)
            close = [earlier = std::move(_closeWaitPopup), later = std::move(close)] {
                earlier();
                later();
            };
        _closeWaitPopup = std::move(close);
    }
    int number = ++_purchases;
    _inStore[number] = std::move(callback);
    return number;
}

halcyra::platform::PaymentHandler::Callback StorePaymentHandler::storeAnswered(int number) {
    Callback callback;
    // Taking the entry out makes each number single use: a repeated or unknown number yields an
    // empty callback, which verify accepts.
    if (auto it = _inStore.find(number); it != _inStore.end()) {
        callback = std::move(it->second);
        _inStore.erase(it);
    }
    armCloseIfOpen();
    return callback;
}

void StorePaymentHandler::armCloseIfOpen() {
    if (_closeWaitPopup) armClose();
}

void StorePaymentHandler::verify(const std::string& key, const std::string& storeId,
                                 const std::string& operation, std::vector<rt::Value> args,
                                 Callback callback) {
    auto platform = _platform.lock();
    // No request can be sent without a key, a store id and a live platform, so the caller hears at
    // once and nothing enters `_pending`.
    if (key.empty() || storeId.empty() || !platform) {
        TraceLog::write("[" + operation + "] The store's purchase record cannot be verified.");
        if (callback) callback(outcomeOf(nullptr));
        return;
    }
    // The running entry adopts this caller if it has none, so a recovered purchase whose caller
    // turns up is answered to that caller and not to redeemRecovered.
    if (auto it = _pending.find(key); it != _pending.end()) {
        // Already under way (recovered from the store while its purchase answered, or the reverse).
        if (callback && !it->second.callback) it->second.callback = std::move(callback);
        return;
    }
    auto life = _life.weak();
    auto handler = halcyra::platform::makeHandler([this, life, key](const rt::Value& answer) {
        if (life && !_disposed) onVerified(key, answer);
    });
    // Recorded before the call goes out, so an answer that comes back during the call already
    // finds its entry. The handler is stored too, because onFault matches by it.
    _pending[key] = Pending{storeId, std::move(callback), handler};
    platform->call(operation, std::move(args), handler, VERIFY_RETRIES);
}

void StorePaymentHandler::onVerified(const std::string& key, const rt::Value& answer) {
    auto it = _pending.find(key);
    if (it == _pending.end()) return;
    // Taken out before settle and the callback run, so either may start a new verification of the
    // same key.
    Pending pending = std::move(it->second);
    _pending.erase(it);
    const rt::Value& data = answer.get("data");
    // Null data settles nothing. A `result` of "OK" settles with true; other data, such as a
    // `result` of "DENIED", settles with false.
    bool definite = !data.isNullish();
    // An "OK" or a refusal of the platform: this purchase is done with in the store.
    if (definite)
        settle(key, pending.storeId, data.get("result").isString() && data.get("result").asString() == "OK");
    if (_disposed) return;
    if (pending.callback)
        pending.callback(outcomeOf(&data));
    else if (definite && _hooks.redeemRecovered)
        _hooks.redeemRecovered(data);
}

void StorePaymentHandler::onFault(const PlatformRemoteEvent& e) {
    if (_disposed || e.currentToken() != e.oldToken()) return;  // a re-send went out
    for (auto it = _pending.begin(); it != _pending.end(); ++it) {
        // A fault is paired with its purchase by the handler verify stored; faults of other
        // requests match no entry and change nothing.
        if (it->second.handler != e.callback()) continue;
        // The entry stays in `_pending` while the request is held, so the answer to a re-send
        // still finds its purchase.
        if (_hooks.heldForResend && _hooks.heldForResend(e.currentToken())) return;
        // Failed for good: the purchase stays unsettled in the store and is verified again later.
        Callback callback = std::move(it->second.callback);
        // Erasing ends the iterator and the callback may change the map, so the method returns
        // instead of looping on.
        _pending.erase(it);
        if (callback) callback(outcomeOf(nullptr));
        return;
    }
}

// Each store answer starts the delay afresh: with answers at 0 ms and 100 ms the popup closes at
// 350 ms.
void StorePaymentHandler::armClose() {
    if (_waitCloseTimer) _waitCloseTimer->stop();
    // The old subscription is dropped before the next line destroys the timer it belongs to.
    _timerSub = {};
    _waitCloseTimer = std::make_unique<tarnwick::utils::ExtendedTimer>(WAIT_CLOSE_DELAY, 1, _ticker);
    auto life = _life.weak();
    _timerSub = _waitCloseTimer->addEventListener(tarnwick::utils::TimerEvent::TIMER_COMPLETE,
                                                  [this, life](rt::Event&) {
                                                      if (!life) return;
                                                      // Moved out and cleared before it runs, so a closer
                                                      // that leads to a new popup does not have the new
                                                      // closer wiped.
                                                      auto close = std::move(_closeWaitPopup);
                                                      _closeWaitPopup = nullptr;
                                                      if (_waitCloseTimer) _waitCloseTimer->stop();
                                                      if (close) close();
                                                  });
    _waitCloseTimer->start();
}

void StorePaymentHandler::dispose() {
    if (_disposed) return;
    // Set before any callback runs, so a caller that re-enters finds dispose returning at once and
    // itemToPurchase refusing.
    _disposed = true;
    _faultSub = {};
    _timerSub = {};
    if (_waitCloseTimer) _waitCloseTimer->stop();
    // A purchase still being verified stays unsettled in the store: the next handler verifies it and
    // the player-state manager redeems it. Its caller stops waiting now.
    auto pending = std::move(_pending);
    // A moved-from map has unspecified contents, hence the clear. The loops below walk local maps
    // that re-entrant calls cannot change.
    _pending.clear();
    auto inStore = std::move(_inStore);
    _inStore.clear();
    for (auto& [number, callback] : inStore)
        if (callback) callback(outcomeOf(nullptr));
    for (auto& [key, p] : pending)
        if (p.callback) p.callback(outcomeOf(nullptr));
    // The timer is stopped by now, so the popup has to be closed here.
    if (_closeWaitPopup) {
        auto close = std::move(_closeWaitPopup);
        _closeWaitPopup = nullptr;
        close();
    }
}

}  // namespace qlm

#include "qlm/AndroidPaymentHandler.h"

#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "runtime/io/Json.h"

namespace qlm {

using halcyra::platform::BuyableItem;
using halcyra::platform::PlatformRemoteEvent;
using tarnwick::debug::TraceLog;

namespace {

// The purchase outcome handed to a caller: `result` holds the verification's data when there is any.
rt::Value outcomeOf(const rt::Value* data) {
    if (!data || data->isNullish()) return rt::Value::object({});
    return rt::Value::object({{"result", *data}});
}

}  // namespace

AndroidPaymentHandler::AndroidPaymentHandler(std::shared_ptr<halcyra::platform::PlatformClient> platform,
                                             rt::GooglePlayBilling& billing, Hooks hooks,
                                             tarnwick::core::FrameTicker* ticker)
    : _platform(platform), _billing(billing), _hooks(std::move(hooks)), _ticker(ticker) {
    if (!platform || !platform->isConnected() || !_billing.isSupported()) {
        TraceLog::write("Platform not connected, can't initialize payment handler!");
        return;
    }
    std::weak_ptr<int> life = _life;
    _faultSub =
        platform->addEventListener(PlatformRemoteEvent::PLATFORM_REMOTE_FAULT, [this, life](rt::Event& e) {
            if (!life.expired()) onFault(static_cast<PlatformRemoteEvent&>(e));
        });
    try {
        _billing.start(ANDROID_PUBLIC_KEY, [this, life](bool ready) {
            if (life.expired() || _disposed || !ready) return;
            auto onList = [this, life](const std::vector<BuyableItem>& items) {
                if (!life.expired() && !_disposed) onItems(items);
            };
            if (_hooks.items)
                _hooks.items(onList);
            else
                halcyra::platform::P2::instance().getBuyableItems(onList);
        });
    } catch (const std::exception&) {
        // The store side did not start: no item is ever sold by this handler.
    }
}

AndroidPaymentHandler::~AndroidPaymentHandler() = default;

void AndroidPaymentHandler::onItems(const std::vector<BuyableItem>& items) {
    TraceLog::write("***************** GETTING PRODUCTS FROM ANDROID *****************");
    std::vector<std::string> ids;
    for (const auto& item : items) {
        if (!item.androidId || item.androidId->empty()) continue;
        ids.push_back(*item.androidId);
        _buyableItems[item.name] = item;
    }
    if (ids.empty() || !_billing.isRunning()) return;
    std::weak_ptr<int> life = _life;
    _billing.loadItemDetails(
        ids, [this, life](bool, const std::vector<rt::GooglePlayBilling::ItemDetails>& details) {
            if (life.expired() || _disposed) return;
            for (const auto& d : details) TraceLog::write("title = " + d.title);
            loadInventory();
        });
}

void AndroidPaymentHandler::loadInventory() {
    std::weak_ptr<int> life = _life;
    _billing.loadInventory([this, life](bool ok, const rt::GooglePlayBilling::Inventory& inventory) {
        if (life.expired() || _disposed || !ok || inventory.ownedIds.empty()) return;
        if (_closeWaitPopup) armClose();
        verify(inventory.signature, inventory.signedData, nullptr);
    });
}

void AndroidPaymentHandler::purchaseItem(const std::string& itemName, Callback callback,
                                         const std::optional<std::string>& metadata) {
    auto it = _buyableItems.find(itemName);
    if (_disposed || it == _buyableItems.end()) {
        TraceLog::write("Could not purchase " + itemName + " item does not exist");
        return;
    }
    _metadata = metadata;
    if (_hooks.showWaitingPopup) {
        auto close = _hooks.showWaitingPopup();
        if (_closeWaitPopup && close)
            close = [earlier = std::move(_closeWaitPopup), later = std::move(close)] {
                earlier();
                later();
            };
        _closeWaitPopup = std::move(close);
    }
    std::weak_ptr<int> life = _life;
    int number = ++_purchases;
    _inStore[number] = std::move(callback);
    _billing.purchase(*it->second.androidId,
                      [this, life, number](const rt::GooglePlayBilling::PurchaseResult& r) {
                          if (life.expired() || _disposed) return;
                          Callback callback = std::move(_inStore[number]);
                          _inStore.erase(number);
                          if (_closeWaitPopup) armClose();
                          if (!r.ok) {
                              if (callback) callback(outcomeOf(nullptr));
                              return;
                          }
                          verify(r.signature, r.signedData, callback);
                      });
}

void AndroidPaymentHandler::verify(const std::string& signature, const std::string& signedData,
                                   Callback callback) {
    nlohmann::json record = nlohmann::json::parse(signedData, nullptr, false);
    auto textOf = [&record](const char* key) {
        return record.is_object() && record.contains(key) && record[key].is_string()
                   ? record[key].get<std::string>()
                   : std::string();
    };
    std::string key = textOf("purchaseToken"), productId = textOf("productId");
    auto platform = _platform.lock();
    if (key.empty() || productId.empty() || !platform) {
        TraceLog::write("[AndroidPaymentHandler] The store's purchase record cannot be verified.");
        if (callback) callback(outcomeOf(nullptr));
        return;
    }
    if (auto it = _pending.find(key); it != _pending.end()) {
        // Already under way (found in the inventory while its purchase answered, or the reverse).
        if (callback && !it->second.callback) it->second.callback = std::move(callback);
        return;
    }
    std::weak_ptr<int> life = _life;
    auto handler = halcyra::platform::makeHandler([this, life, key](const rt::Value& answer) {
        if (!life.expired() && !_disposed) onVerified(key, answer);
    });
    _pending[key] = Pending{productId, std::move(callback), handler};
    platform->call("verifyAndroidPurchase", std::vector<rt::Value>{signature, signedData}, handler,
                   VERIFY_RETRIES);
}

void AndroidPaymentHandler::onVerified(const std::string& key, const rt::Value& answer) {
    auto it = _pending.find(key);
    if (it == _pending.end()) return;
    Pending pending = std::move(it->second);
    _pending.erase(it);
    const rt::Value& data = answer.get("data");
    bool definite = !data.isNullish();
    if (definite) {
        // An "OK" or a refusal of the platform: this purchase is done with in the store.
        std::weak_ptr<int> life = _life;
        _billing.consume(pending.productId, [this, life](bool ok) {
            if (!life.expired() && !_disposed && ok) loadInventory();
        });
    }
    if (pending.callback)
        pending.callback(outcomeOf(&data));
    else if (definite && _hooks.redeemRecovered)
        _hooks.redeemRecovered(data);
}

void AndroidPaymentHandler::onFault(const PlatformRemoteEvent& e) {
    if (_disposed || e.currentToken() != e.oldToken()) return;  // a re-send went out
    for (auto it = _pending.begin(); it != _pending.end(); ++it) {
        if (it->second.handler != e.callback()) continue;
        if (_hooks.heldForResend && _hooks.heldForResend(e.currentToken())) return;
        // Failed for good: the purchase stays owned and is verified again at the next inventory load.
        Callback callback = std::move(it->second.callback);
        _pending.erase(it);
        if (callback) callback(outcomeOf(nullptr));
        return;
    }
}

void AndroidPaymentHandler::armClose() {
    if (_waitCloseTimer) _waitCloseTimer->stop();
    _timerSub = {};
    _waitCloseTimer = std::make_unique<tarnwick::utils::ExtendedTimer>(WAIT_CLOSE_DELAY, 1, _ticker);
    std::weak_ptr<int> life = _life;
    _timerSub = _waitCloseTimer->addEventListener(tarnwick::utils::TimerEvent::TIMER_COMPLETE,
                                                  [this, life](rt::Event&) {
                                                      if (life.expired()) return;
                                                      auto close = std::move(_closeWaitPopup);
                                                      _closeWaitPopup = nullptr;
                                                      if (_waitCloseTimer) _waitCloseTimer->stop();
                                                      if (close) close();
                                                  });
    _waitCloseTimer->start();
}

void AndroidPaymentHandler::dispose() {
    if (_disposed) return;
    _disposed = true;
    _faultSub = {};
    _timerSub = {};
    if (_waitCloseTimer) _waitCloseTimer->stop();
    // A purchase still being verified stays owned in the store: the next handler verifies it and the
    // player-state manager redeems it. Its caller stops waiting now.
    auto pending = std::move(_pending);
    _pending.clear();
    auto inStore = std::move(_inStore);
    _inStore.clear();
    for (auto& [number, callback] : inStore)
        if (callback) callback(outcomeOf(nullptr));
    for (auto& [key, p] : pending)
        if (p.callback) p.callback(outcomeOf(nullptr));
    if (_closeWaitPopup) {
        auto close = std::move(_closeWaitPopup);
        _closeWaitPopup = nullptr;
        close();
    }
}

}  // namespace qlm

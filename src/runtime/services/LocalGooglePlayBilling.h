#pragma once

// The Google Play stand-in. Items come from `addItem`; purchases succeed unless an outcome is
// scripted (`scriptNextPurchase`: failure, cancel, or "already owned", which also makes the item owned
// as a purchase left over from an earlier run would be). A successful purchase writes a signed-data
// JSON text {"orderId", "packageName", "productId", "purchaseTime", "purchaseState", "purchaseToken"}
// and has it signed by the signer hook (the local server signs with its development key; with no
// signer the signature is empty). A remote signer (`setRemoteSigner`, for the local server) answers
// later instead: the purchase answers when its signature comes, and fails when none comes. Owned items stay
// in the inventory until consumed. Every request is recorded.

#include "runtime/services/DeferredCalls.h"
#include "runtime/services/GooglePlayBilling.h"

#include <deque>
#include <map>

namespace rt {

class LocalGooglePlayBilling : public GooglePlayBilling {
public:
    enum class Outcome { Success, Failure, Cancel, AlreadyOwned };
    using Signer = std::function<std::string(const std::string& signedData)>;
    // Calls `done` once, with the signature or "" when signing failed.
    using RemoteSigner = std::function<void(const std::string& signedData,
                                            std::function<void(const std::string& signature)> done)>;

    LocalGooglePlayBilling(DeferredCalls& calls, std::string packageName = "com.quillmere.game")
        : _calls(calls), _packageName(std::move(packageName)) {}

    bool isSupported() const override { return _supported; }
    void start(const std::string& publicKey, std::function<void(bool)> done) override;
    bool isRunning() const override { return _running; }
    void loadItemDetails(const std::vector<std::string>& ids,
                         std::function<void(bool, const std::vector<ItemDetails>&)> done) override;
    void loadInventory(std::function<void(bool, const Inventory&)> done) override;
    void purchase(const std::string& productId, std::function<void(const PurchaseResult&)> done) override;
    void consume(const std::string& productId, std::function<void(bool)> done) override;

    void setSupported(bool supported) { _supported = supported; }
    void addItem(ItemDetails item) { _items[item.productId] = std::move(item); }
    void addOwned(const std::string& productId);
    void scriptNextPurchase(Outcome outcome) { _script.push_back(outcome); }
    void setSigner(Signer signer) { _signer = std::move(signer); }
    void setRemoteSigner(RemoteSigner signer) { _remoteSigner = std::move(signer); }
    // Purchase times are this base plus the deferred clock, in ms since the epoch.
    void setClockBase(double epochMs) { _clockBase = epochMs; }

    const std::string& publicKey() const { return _publicKey; }
    const std::vector<std::string>& purchases() const { return _purchaseRequests; }
    const std::vector<std::string>& consumed() const { return _consumed; }
    // The orders the store took (each item sold, and each made owned), in all.
    int orders() const { return _orders; }

private:
    struct Owned {
        std::string signedData;
        std::string signature;
    };
    Owned makeRecord(const std::string& productId);
    void signRemotely(const std::string& productId, const Owned& owned,
                      std::function<void(const PurchaseResult&)> done);

    DeferredCalls& _calls;
    LifeToken _life;
    std::string _packageName;
    bool _supported = true;
    bool _running = false;
    std::string _publicKey;
    std::map<std::string, ItemDetails> _items;
    std::map<std::string, Owned> _owned;
    std::string _lastOwned;
    std::deque<Outcome> _script;
    Signer _signer;
    RemoteSigner _remoteSigner;
    double _clockBase = 1388534400000.0;  // 2014-01-01
    int _orders = 0;
    std::vector<std::string> _purchaseRequests;
    std::vector<std::string> _consumed;
};

}  // namespace rt

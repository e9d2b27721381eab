/*
 * Sells through Google Play and works through owned purchases one at a time. A new purchase and an
 * owned one both go through `verifySigned`; the base class then calls `settle`, which consumes the
 * product and reloads the inventory, and so brings up the next owned purchase until none is left.
 * `_awaitingStore` links the two routes: it holds products whose store answer is outstanding, so
 * that an inventory load does not verify them a second time.
 */
#include "qlm/AndroidPaymentHandler.h"

#include "com/tarnwick/debug/TraceLog.h"
#include "runtime/io/Json.h"

namespace qlm {

using halcyra::platform::BuyableItem;
using tarnwick::debug::TraceLog;

AndroidPaymentHandler::AndroidPaymentHandler(std::shared_ptr<halcyra::platform::PlatformClient> platform,
                                             rt::GooglePlayBilling& billing, Hooks hooks,
                                             tarnwick::core::FrameTicker* ticker)
    : StorePaymentHandler(std::move(platform), std::move(hooks), ticker), _billing(billing) {
    if (!_billing.isSupported()) {
        TraceLog::write("Platform not connected, can't initialize payment handler!");
        return;
    }
    if (!attachToPlatform()) return;
    auto life = this->life();
    try {
        _billing.start(ANDROID_PUBLIC_KEY, [this, life](bool ready) {
            // Items are fetched only after the store reports ready, because the product and
            // inventory requests depend on the running store.
            if (!life || !alive() || !ready) return;
            fetchItems([this](const std::vector<BuyableItem>& items) { onItems(items); });
        });
    } catch (const std::exception&) {
        // The store side did not start: no item is ever sold by this handler.
    }
}

AndroidPaymentHandler::~AndroidPaymentHandler() = default;

void AndroidPaymentHandler::onItems(const std::vector<BuyableItem>& items) {
    TraceLog::write("***************** GETTING PRODUCTS FROM ANDROID *****************");
    std::vector<std::string> ids = keepItemsSoldHere(items, &BuyableItem::androidId);
    if (ids.empty() || !_billing.isRunning()) return;
    auto life = this->life();
    _billing.loadItemDetails(
        ids, [this, life](bool, const std::vector<rt::GooglePlayBilling::ItemDetails>& details) {
            if (!life || !alive()) return;
            for (const auto& d : details) TraceLog::write("title = " + d.title);
            // The details are only logged and their success flag is ignored, so owned purchases
            // are recovered even when the details fail.
            loadInventory();
        });
}

void AndroidPaymentHandler::loadInventory() {
    auto life = this->life();
    _billing.loadInventory([this, life](bool ok, const rt::GooglePlayBilling::Inventory& inventory) {
        // An empty inventory is the normal end of the cycle of consuming and reloading.
        if (!life || !alive() || !ok || inventory.ownedIds.empty()) return;
        // The last argument turns parse exceptions off: unreadable text gives a value that is not
        // an object, which passes the check below and still goes to verification.
        nlohmann::json record = nlohmann::json::parse(inventory.signedData, nullptr, false);
        if (record.is_object() && record.contains("productId") && record["productId"].is_string() &&
            _awaitingStore.count(record["productId"].get<std::string>()))
            return;  // bought or consumed just now: its own answer settles it
        armCloseIfOpen();
        verifySigned(inventory.signature, inventory.signedData, nullptr);
    });
}

void AndroidPaymentHandler::purchaseItem(const std::string& itemName, Callback callback,
                                         const std::optional<std::string>& metadata) {
    const BuyableItem* item = itemToPurchase(itemName);
    if (!item) return;
    int number = openPurchase(std::move(callback), metadata);
    auto life = this->life();
    // Copied because the answer comes later and must not depend on the item pointer.
    std::string productId = *item->androidId;
    // Entered before the store is called, so that even an immediate answer finds its entry to
    // remove.
    _awaitingStore.insert(productId);
    _billing.purchase(productId,
                      [this, life, number, productId](const rt::GooglePlayBilling::PurchaseResult& r) {
                          if (!life || !alive()) return;
                          // Erasing by iterator removes a single entry, where erasing by value
                          // would remove all equal ones. With "gems" entered twice, one answer
                          // leaves one entry and the inventory still skips the product.
                          if (auto at = _awaitingStore.find(productId); at != _awaitingStore.end())
                              _awaitingStore.erase(at);
                          Callback callback = storeAnswered(number);
                          if (!r.ok) {
                              if (callback) callback(outcomeOf(nullptr));
                              return;
                          }
                          verifySigned(r.signature, r.signedData, std::move(callback));
                      });
}

void AndroidPaymentHandler::verifySigned(const std::string& signature, const std::string& signedData,
                                         Callback callback) {
    nlohmann::json record = nlohmann::json::parse(signedData, nullptr, false);
    // A missing or non-string field reads as empty text; the signature and signed data still go to
    // the platform unchanged.
    auto textOf = [&record](const char* key) {
        return record.is_object() && record.contains(key) && record[key].is_string()
                   ? record[key].get<std::string>()
                   : std::string();
    };
    verify(textOf("purchaseToken"), textOf("productId"), "verifyAndroidPurchase",
           std::vector<rt::Value>{signature, signedData}, std::move(callback));
}

// The verdict is ignored: a refused purchase is consumed as well, otherwise it would stay owned
// and return at the next load.
void AndroidPaymentHandler::settle(const std::string&, const std::string& productId, bool) {
    auto life = this->life();
    _awaitingStore.insert(productId);
    _billing.consume(productId, [this, life, productId](bool ok) {
        if (!life) return;
        if (auto at = _awaitingStore.find(productId); at != _awaitingStore.end()) _awaitingStore.erase(at);
        // Reloading after a failed consume would find the same product still owned and verify it
        // again at once, in a loop.
        if (alive() && ok) loadInventory();
    });
}

}  // namespace qlm

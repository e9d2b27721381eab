/*
 * Takes Amazon receipts from two sources to the base class's `verify`: the answer to a purchase
 * just made, and the purchase updates requested at start. Construction sets off a chain in which
 * the platform's items lead to the product data, and that answer leads to the purchase updates.
 * The store's answers capture a life token beside `this` and test it before touching the object.
 * `settle` closes the path by reporting the verdict back to the store.
 */
#include "qlm/AmazonPaymentHandler.h"

#include "com/halcyra/platform/RedactedDump.h"
#include "com/tarnwick/debug/TraceLog.h"

namespace qlm {

using halcyra::platform::BuyableItem;
using tarnwick::debug::TraceLog;

namespace {

// Packs the product as an object value, the form handed to the redacted dump for the log;
// purchases do not depend on it.
rt::Value productRecord(const rt::AmazonBilling::ProductData& p) {
    return rt::Value::object({{"sku", p.sku},
                              {"productType", p.productType},
                              {"price", p.price},
                              {"title", p.title},
                              {"description", p.description},
                              {"smallIconUrl", p.smallIconUrl}});
}

}  // namespace

AmazonPaymentHandler::AmazonPaymentHandler(std::shared_ptr<halcyra::platform::PlatformClient> platform,
                                           rt::AmazonBilling& billing, Hooks hooks,
                                           tarnwick::core::FrameTicker* ticker)
    : StorePaymentHandler(std::move(platform), std::move(hooks), ticker), _billing(billing) {
    // Without the platform the chain never starts, so neither product data nor unfulfilled
    // receipts are asked for.
    if (!attachToPlatform()) return;
    fetchItems([this](const std::vector<BuyableItem>& items) { onItems(items); });
}

AmazonPaymentHandler::~AmazonPaymentHandler() = default;

void AmazonPaymentHandler::onItems(const std::vector<BuyableItem>& items) {
    TraceLog::write("***************** GETTING PRODUCTS FROM AMAZON *****************");
    std::vector<std::string> skus = keepItemsSoldHere(items, &BuyableItem::amazonId);
    // With no item sold here the purchase updates are not requested either, since that request is
    // made from the product answer.
    if (skus.empty()) return;
    auto life = this->life();
    _billing.getProductData(skus, [this,
                                   life](const std::map<std::string, rt::AmazonBilling::ProductData>& data) {
        // The token comes first because `alive()` is a member call and needs an object that still
        // exists.
        if (!life || !alive()) return;
        TraceLog::write("***************** GOT PRODUCT RESPONSE *****************");
        for (const auto& [sku, product] : data)
            TraceLog::write("key : " + sku +
                            "  value : " + halcyra::platform::redactedDump(productRecord(product)));
        // Receipts paid for but not fulfilled (a verification that never got its answer) are
        // verified now.
        _billing.getPurchaseUpdates([this, life](const rt::AmazonBilling::PurchaseUpdatesResponse& response) {
            if (life && alive()) onPurchaseUpdates(response);
        });
    });
}

void AmazonPaymentHandler::onPurchaseUpdates(const rt::AmazonBilling::PurchaseUpdatesResponse& response) {
    // The receipt id keys the verification and also stands in for an empty sku. The callback is
    // null because no caller is waiting for a recovered receipt.
    for (const auto& receipt : response.receipts)
        verify(receipt.receiptId, receipt.sku.empty() ? receipt.receiptId : receipt.sku,
               "verifyAmazonPurchase", std::vector<rt::Value>{response.userData.userId, receipt.receiptId},
               nullptr);
}

void AmazonPaymentHandler::purchaseItem(const std::string& itemName, Callback callback,
                                        const std::optional<std::string>& metadata) {
    const BuyableItem* item = itemToPurchase(itemName);
    if (!item) return;
    // The callback is handed over here and fetched back by number when the store answers, so
    // overlapping purchases each get their own.
    int number = openPurchase(std::move(callback), metadata);
    auto life = this->life();
    _billing.purchase(*item->amazonId, [this, life, number](const rt::AmazonBilling::PurchaseResponse& r) {
        if (!life || !alive()) return;
        Callback callback = storeAnswered(number);
        // The receipt id alone decides: a response with a failure status but a receipt id is still
        // verified.
        if (r.receipt.receiptId.empty()) {
            // The purchase did not go through: nothing to verify.
            if (callback) callback(outcomeOf(nullptr));
            return;
        }
        // Whatever the status, a receipt is verified: the platform is the judge.
        verify(r.receipt.receiptId, r.receipt.sku.empty() ? r.receipt.receiptId : r.receipt.sku,
               "verifyAmazonPurchase", std::vector<rt::Value>{r.userData.userId, r.receipt.receiptId},
               std::move(callback));
    });
}

// The receipt id is enough for Amazon, so the sku goes unused. A refusal is reported too, as
// "UNAVAILABLE".
void AmazonPaymentHandler::settle(const std::string& receiptId, const std::string&, bool ok) {
    _billing.notifyFulfillment(receiptId, ok ? "FULFILLED" : "UNAVAILABLE");
}

}  // namespace qlm

#pragma once

// The Amazon store stand-in: products from `addProduct`; a purchase answers "SUCCESSFUL" with a new
// receipt for the local user, unless a status is scripted with `scriptNextStatus`; an unknown SKU
// answers "INVALID_SKU". Receipts are made here ("LOCAL-RECEIPT-<n>") or, with a remote back end
// (`setRemote`, the local server's), issued there; a purchase whose receipt cannot be issued answers
// "FAILED". Purchase updates answer the user's receipts not yet fulfilled (the back end's when there
// is one). Fulfilments are recorded here and reported to the back end.

#include "runtime/services/AmazonBilling.h"
#include "runtime/services/DeferredCalls.h"

#include <deque>

namespace rt {

class LocalAmazonBilling : public AmazonBilling {
public:
    struct Fulfilment {
        std::string receiptId;
        std::string result;
    };
    // Where receipts live when not here. Each call answers once.
    struct Remote {
        // The receipt id issued, or "" when none could be.
        std::function<void(const std::string& userId, const std::string& sku,
                           std::function<void(const std::string& receiptId)> done)>
            issue;
        std::function<void(const std::string& receiptId, const std::string& result)> fulfil;
        // False when the list could not be had.
        std::function<void(const std::string& userId,
                           std::function<void(bool ok, const std::vector<Receipt>&)> done)>
            unfulfilled;
    };

    explicit LocalAmazonBilling(DeferredCalls& calls, UserData user = {"local-amazon-user", "US"})
        : _calls(calls), _user(std::move(user)) {}

    void getProductData(const std::vector<std::string>& skus,
                        std::function<void(const std::map<std::string, ProductData>&)> done) override;
    void purchase(const std::string& sku, std::function<void(const PurchaseResponse&)> done) override;
    void getPurchaseUpdates(std::function<void(const PurchaseUpdatesResponse&)> done) override;
    void notifyFulfillment(const std::string& receiptId, const std::string& result) override;

    void setRemote(Remote remote) { _remote = std::move(remote); }
    void addProduct(ProductData product) { _products[product.sku] = std::move(product); }
    void scriptNextStatus(std::string status) { _script.push_back(std::move(status)); }
    const UserData& user() const { return _user; }
    const std::vector<Fulfilment>& fulfilments() const { return _fulfilments; }
    const std::vector<std::string>& purchases() const { return _purchases; }

private:
    DeferredCalls& _calls;
    LifeToken _life;
    UserData _user;
    Remote _remote;
    std::map<std::string, ProductData> _products;
    std::deque<std::string> _script;
    int _requests = 0;
    std::vector<Receipt> _unfulfilled;  // made here, not yet fulfilled
    std::vector<Fulfilment> _fulfilments;
    std::vector<std::string> _purchases;
};

}  // namespace rt

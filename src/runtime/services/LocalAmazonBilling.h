#pragma once

// The Amazon store stand-in: products from `addProduct`; a purchase answers "SUCCESSFUL" with a new
// receipt ("LOCAL-RECEIPT-<n>") for the local user, unless a status is scripted with
// `scriptNextStatus`; an unknown SKU answers "INVALID_SKU". Fulfilments are recorded.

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

    explicit LocalAmazonBilling(DeferredCalls& calls, UserData user = {"local-amazon-user", "US"})
        : _calls(calls), _user(std::move(user)) {}

    void getProductData(const std::vector<std::string>& skus,
                        std::function<void(const std::map<std::string, ProductData>&)> done) override;
    void purchase(const std::string& sku, std::function<void(const PurchaseResponse&)> done) override;
    void notifyFulfillment(const std::string& receiptId, const std::string& result) override;

    void addProduct(ProductData product) { _products[product.sku] = std::move(product); }
    void scriptNextStatus(std::string status) { _script.push_back(std::move(status)); }
    const std::vector<Fulfilment>& fulfilments() const { return _fulfilments; }
    const std::vector<std::string>& purchases() const { return _purchases; }

private:
    DeferredCalls& _calls;
    UserData _user;
    std::map<std::string, ProductData> _products;
    std::deque<std::string> _script;
    int _requests = 0;
    std::vector<Fulfilment> _fulfilments;
    std::vector<std::string> _purchases;
};

}  // namespace rt

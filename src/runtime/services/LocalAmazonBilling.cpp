#include "runtime/services/LocalAmazonBilling.h"

namespace rt {

void LocalAmazonBilling::getProductData(const std::vector<std::string>& skus,
                                        std::function<void(const std::map<std::string, ProductData>&)> done) {
    std::map<std::string, ProductData> found;
    for (const auto& sku : skus)
        if (auto it = _products.find(sku); it != _products.end()) found[sku] = it->second;
    _calls.post([found, done = std::move(done)] {
        if (done) done(found);
    });
}

void LocalAmazonBilling::purchase(const std::string& sku, std::function<void(const PurchaseResponse&)> done) {
    _purchases.push_back(sku);
    PurchaseResponse response;
    response.requestId = "LOCAL-REQUEST-" + std::to_string(++_requests);
    response.userData = _user;
    std::string status = "SUCCESSFUL";
    if (!_script.empty()) {
        status = _script.front();
        _script.pop_front();
    }
    auto product = _products.find(sku);
    if (product == _products.end()) status = "INVALID_SKU";
    response.status = status;
    if (status == "SUCCESSFUL") {
        response.receipt = {"LOCAL-RECEIPT-" + std::to_string(_requests), "", "", sku,
                            product->second.productType};
    }
    _calls.post([response, done = std::move(done)] {
        if (done) done(response);
    });
}

void LocalAmazonBilling::notifyFulfillment(const std::string& receiptId, const std::string& result) {
    _fulfilments.push_back({receiptId, result});
}

}  // namespace rt

#include "runtime/services/LocalAmazonBilling.h"

#include <algorithm>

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
    auto answer = [this, done = std::move(done)](const PurchaseResponse& r) {
        _calls.post(_life, [r, done] {
            if (done) done(r);
        });
    };
    if (status != "SUCCESSFUL") return answer(response);
    response.receipt = {"", "", "", sku, product->second.productType};
    if (!_remote.issue) {
        response.receipt.receiptId = "LOCAL-RECEIPT-" + std::to_string(_requests);
        _unfulfilled.push_back(response.receipt);
        return answer(response);
    }
    auto alive = _life.weak();
    _remote.issue(_user.userId, sku, [alive, response, answer](const std::string& receiptId) mutable {
        if (!alive) return;
        if (receiptId.empty()) {
            response.status = "FAILED";
            response.receipt = {};
        } else {
            response.receipt.receiptId = receiptId;
        }
        answer(response);
    });
}

void LocalAmazonBilling::getPurchaseUpdates(std::function<void(const PurchaseUpdatesResponse&)> done) {
    PurchaseUpdatesResponse response;
    response.requestId = "LOCAL-REQUEST-" + std::to_string(++_requests);
    response.userData = _user;
    response.status = "SUCCESSFUL";
    if (!_remote.unfulfilled) {
        response.receipts = _unfulfilled;
        _calls.post(_life, [response, done = std::move(done)] {
            if (done) done(response);
        });
        return;
    }
    auto alive = _life.weak();
    _remote.unfulfilled(_user.userId, [this, alive, response, done = std::move(done)](
                                          bool ok, const std::vector<Receipt>& receipts) mutable {
        if (!alive) return;
        response.status = ok ? "SUCCESSFUL" : "FAILED";
        response.receipts = receipts;
        _calls.post(_life, [response, done] {
            if (done) done(response);
        });
    });
}

void LocalAmazonBilling::notifyFulfillment(const std::string& receiptId, const std::string& result) {
    _fulfilments.push_back({receiptId, result});
    std::erase_if(_unfulfilled, [&](const Receipt& r) { return r.receiptId == receiptId; });
    if (_remote.fulfil) _remote.fulfil(receiptId, result);
}

}  // namespace rt

#pragma once

// Amazon's in-app purchasing as the game uses it: product data by SKU, a purchase with its receipt
// and the buyer's user data, the purchase updates (the buyer's receipts not yet fulfilled), and
// reporting a receipt fulfilled ("FULFILLED") or not deliverable ("UNAVAILABLE"). Answers come later
// on the main thread. Status texts are the store's: "SUCCESSFUL", "FAILED", "INVALID_SKU",
// "ALREADY_PURCHASED", "NOT_SUPPORTED".

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rt {

class AmazonBilling {
public:
    struct ProductData {
        std::string sku;
        std::string productType;
        std::string price;
        std::string title;
        std::string description;
        std::string smallIconUrl;
    };
    struct UserData {
        std::string userId;
        std::string marketplace;
    };
    struct Receipt {
        std::string receiptId;
        std::string cancelDate;
        std::string purchaseDate;
        std::string sku;
        std::string productType;
    };
    struct PurchaseResponse {
        std::string requestId;
        UserData userData;
        Receipt receipt;
        std::string status;
    };
    struct PurchaseUpdatesResponse {
        std::string requestId;
        UserData userData;
        std::vector<Receipt> receipts;
        std::string status;
    };

    virtual ~AmazonBilling() = default;

    virtual void getProductData(const std::vector<std::string>& skus,
                                std::function<void(const std::map<std::string, ProductData>&)> done) = 0;
    virtual void purchase(const std::string& sku, std::function<void(const PurchaseResponse&)> done) = 0;
    virtual void getPurchaseUpdates(std::function<void(const PurchaseUpdatesResponse&)> done) = 0;
    virtual void notifyFulfillment(const std::string& receiptId, const std::string& result) = 0;
};

}  // namespace rt

#pragma once

// The Google Play store's billing as the game uses it: start with the app's public key, item details
// by id, the inventory of owned unconsumed items with the signature and signed data of the purchase,
// a purchase flow, and consuming a bought item. Answers come later on the main thread. The signed
// data is the store's JSON text, kept verbatim: its signature covers those exact bytes.

#include <functional>
#include <string>
#include <vector>

namespace rt {

class GooglePlayBilling {
public:
    struct ItemDetails {
        std::string productId;
        std::string title;
        std::string description;
        std::string price;
    };
    struct Inventory {
        std::vector<std::string> ownedIds;
        std::string signature;
        std::string signedData;
    };
    struct PurchaseResult {
        bool ok = false;
        bool cancelled = false;
        std::string productId;
        std::string signature;
        std::string signedData;
        std::string error;
    };

    virtual ~GooglePlayBilling() = default;

    virtual bool isSupported() const = 0;
    virtual void start(const std::string& publicKey, std::function<void(bool ready)> done) = 0;
    virtual bool isRunning() const = 0;
    virtual void loadItemDetails(
        const std::vector<std::string>& ids,
        std::function<void(bool ok, const std::vector<ItemDetails>& items)> done) = 0;
    virtual void loadInventory(std::function<void(bool ok, const Inventory& inventory)> done) = 0;
    virtual void purchase(const std::string& productId, std::function<void(const PurchaseResult&)> done) = 0;
    virtual void consume(const std::string& productId, std::function<void(bool ok)> done) = 0;
};

}  // namespace rt

#include "runtime/services/LocalGooglePlayBilling.h"

#include "runtime/io/Json.h"

#include <cmath>

namespace rt {

void LocalGooglePlayBilling::start(const std::string& publicKey, std::function<void(bool)> done) {
    _publicKey = publicKey;
    bool ready = _supported;
    _calls.post(_life, [this, ready, done = std::move(done)] {
        _running = ready;
        if (done) done(ready);
    });
}

void LocalGooglePlayBilling::loadItemDetails(
    const std::vector<std::string>& ids, std::function<void(bool, const std::vector<ItemDetails>&)> done) {
    std::vector<ItemDetails> found;
    for (const auto& id : ids)
        if (auto it = _items.find(id); it != _items.end()) found.push_back(it->second);
    bool ok = _running;
    if (!ok) found.clear();
    _calls.post([ok, found, done = std::move(done)] {
        if (done) done(ok, found);
    });
}

LocalGooglePlayBilling::Owned LocalGooglePlayBilling::makeRecord(const std::string& productId) {
    ++_orders;
    nlohmann::json data = {
        {"orderId", "LOCAL." + std::to_string(_orders)},
        {"packageName", _packageName},
        {"productId", productId},
        {"purchaseTime", static_cast<int64_t>(std::floor(_clockBase + _calls.now()))},
        {"purchaseState", 0},
        {"purchaseToken", "local-token-" + std::to_string(_orders) + "-" + productId},
    };
    Owned owned;
    owned.signedData = Json::stringify(data);
    owned.signature = _signer && !_remoteSigner ? _signer(owned.signedData) : "";
    return owned;
}

void LocalGooglePlayBilling::addOwned(const std::string& productId) {
    _owned[productId] = makeRecord(productId);
    _lastOwned = productId;
    if (_remoteSigner) signRemotely(productId, _owned[productId], {});
}

// The record is owned once its signature comes; a purchase whose signing failed leaves nothing owned.
void LocalGooglePlayBilling::signRemotely(const std::string& productId, const Owned& owned,
                                          std::function<void(const PurchaseResult&)> done) {
    auto alive = _life.weak();
    std::string signedData = owned.signedData;
    _remoteSigner(signedData,
                  [this, alive, productId, signedData, done = std::move(done)](const std::string& signature) {
                      if (!alive) return;
                      PurchaseResult result;
                      result.productId = productId;
                      auto it = _owned.find(productId);
                      bool current = it != _owned.end() && it->second.signedData == signedData;
                      if (!signature.empty()) {
                          if (current) it->second.signature = signature;
                          result.ok = true;
                          result.signature = signature;
                          result.signedData = signedData;
                      } else {
                          if (current && done) _owned.erase(it);
                          result.error = "the purchase could not be signed";
                      }
                      if (done) _calls.post([result, done] { done(result); });
                  });
}

void LocalGooglePlayBilling::loadInventory(std::function<void(bool, const Inventory&)> done) {
    Inventory inventory;
    bool ok = _running;
    if (ok) {
        for (const auto& [id, owned] : _owned) inventory.ownedIds.push_back(id);
        if (auto it = _owned.find(_lastOwned); it != _owned.end()) {
            inventory.signature = it->second.signature;
            inventory.signedData = it->second.signedData;
        } else if (!_owned.empty()) {
            inventory.signature = _owned.begin()->second.signature;
            inventory.signedData = _owned.begin()->second.signedData;
        }
    }
    _calls.post([ok, inventory, done = std::move(done)] {
        if (done) done(ok, inventory);
    });
}

void LocalGooglePlayBilling::purchase(const std::string& productId,
                                      std::function<void(const PurchaseResult&)> done) {
    _purchaseRequests.push_back(productId);
    Outcome outcome = Outcome::Success;
    if (!_script.empty()) {
        outcome = _script.front();
        _script.pop_front();
    }
    PurchaseResult result;
    result.productId = productId;
    if (!_running) {
        result.error = "billing is not running";
    } else if (_items.find(productId) == _items.end()) {
        result.error = "unknown item " + productId;
    } else if (outcome == Outcome::Failure) {
        result.error = "purchase failed";
    } else if (outcome == Outcome::Cancel) {
        result.cancelled = true;
        result.error = "purchase cancelled";
    } else if (outcome == Outcome::AlreadyOwned || _owned.count(productId) > 0) {
        if (_owned.count(productId) == 0) addOwned(productId);
        result.error = "item already owned";
    } else {
        Owned owned = makeRecord(productId);
        _owned[productId] = owned;
        _lastOwned = productId;
        if (_remoteSigner) {
            signRemotely(productId, owned, std::move(done));
            return;
        }
        result.ok = true;
        result.signature = owned.signature;
        result.signedData = owned.signedData;
    }
    _calls.post([result, done = std::move(done)] {
        if (done) done(result);
    });
}

void LocalGooglePlayBilling::consume(const std::string& productId, std::function<void(bool)> done) {
    bool ok = _running && _owned.erase(productId) > 0;
    if (ok) _consumed.push_back(productId);
    _calls.post([ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

}  // namespace rt

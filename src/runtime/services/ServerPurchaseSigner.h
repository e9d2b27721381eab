#pragma once

// Has the local server sign the Google Play stand-in's purchase records with its development key
// ("/dev/billing/google/sign"; `attach` sets the stand-in's remote signer). A signature arrives when
// the HTTP exchange completes; a failed exchange or a malformed answer gives "" (the purchase then
// fails), as do exchanges still in flight when this object goes. `fetchPublicKey` reads the key the
// platform side verifies with. `attach` of the Amazon stand-in has the server issue its receipts
// ("/dev/billing/amazon/receipts"), hear its fulfilments ("/dev/billing/amazon/fulfil") and list the
// receipts not yet fulfilled ("/dev/billing/amazon/unfulfilled"); a failed exchange gives no receipt,
// or a failed list, and a listed entry without a receipt id is left out. `attach` of the partner-offer
// stand-in has the server issue the codes of watched promotions ("/dev/offers/codes").

#include "runtime/net/HttpClient.h"
#include "runtime/services/LocalAmazonBilling.h"
#include "runtime/services/LocalGooglePlayBilling.h"
#include "runtime/services/LocalPartnerOffers.h"

#include <memory>
#include <string>

namespace rt {

class ServerPurchaseSigner {
public:
    // `http` must outlive this object; `baseUrl` like "http://127.0.0.1:8080".
    ServerPurchaseSigner(HttpClient& http, std::string baseUrl);
    ~ServerPurchaseSigner();
    ServerPurchaseSigner(const ServerPurchaseSigner&) = delete;
    ServerPurchaseSigner& operator=(const ServerPurchaseSigner&) = delete;

    void attach(LocalGooglePlayBilling& billing);
    void attach(LocalAmazonBilling& billing);
    void attach(LocalPartnerOffers& offers);
    void sign(const std::string& signedData, std::function<void(const std::string& signature)> done);
    // The base64 DER public key, or "" when it cannot be had.
    void fetchPublicKey(std::function<void(const std::string& publicKey)> done);

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace rt

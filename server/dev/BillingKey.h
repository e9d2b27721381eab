// The development store's RSA key pair. The private key is a setting, never part of the program: a
// PEM file given by name, or "billing-key.pem" in the data folder, generated when absent and reused
// after (without a data folder, a key made for this run alone). Signs purchase records as the device
// store does (SHA1withRSA, base64) and gives the public half as the store's licence key (base64 of
// the DER SubjectPublicKeyInfo).
//
// A key file that exists is read at construction, so a broken one stops the server's start; a key
// to be generated (a few hundred milliseconds) is made on first use instead, so that a first start
// does not wait for it. The first use may come from any of the server's threads.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

struct evp_pkey_st;

namespace qlmserver::dev {

class BillingKey {
public:
    static constexpr const char* FILE_NAME = "billing-key.pem";

    // `keyFile` wins; else the data folder's file, generated when missing; else an in-memory key.
    // Throws when a key file exists but cannot be read as an RSA private key.
    BillingKey(const std::string& keyFile, const std::string& dataDir);
    ~BillingKey();
    BillingKey(const BillingKey&) = delete;
    BillingKey& operator=(const BillingKey&) = delete;

    std::string sign(const std::string& data) const;  // base64 SHA1withRSA signature
    std::string publicKeyBase64() const;
    // True once a key has been generated for this run (rather than read).
    bool generated() const;

private:
    // The key, generated (and written to the data folder's file) on the first call.
    evp_pkey_st* key() const;

    std::filesystem::path _file;  // where a generated key goes; empty: kept in memory
    mutable std::once_flag _made;
    mutable evp_pkey_st* _key = nullptr;
    mutable std::string _publicKey;
    mutable bool _generated = false;
};

// True when `signatureBase64` is a SHA1withRSA signature of exactly `data` by the holder of the
// base64 DER public key. Malformed keys or signatures verify as false.
bool verifySignature(const std::string& publicKeyBase64, const std::string& data,
                     const std::string& signatureBase64);

// A Google Play purchase as the platform side checks it: the signature must verify and the signed
// data must be a purchase record (orderId, packageName, productId, purchaseTime, purchaseState,
// purchaseToken; developerPayload optional). Gives the parsed record, or nullopt.
std::optional<nlohmann::json> verifyAndroidPurchase(const std::string& publicKeyBase64,
                                                    const std::string& signedData,
                                                    const std::string& signatureBase64);

// The record's fields have the types the store writes.
bool isPurchaseRecord(const nlohmann::json& record);

std::string base64Encode(const std::string& bytes);
std::optional<std::string> base64Decode(const std::string& text);
std::string sha256Hex(const std::string& bytes);

}  // namespace qlmserver::dev

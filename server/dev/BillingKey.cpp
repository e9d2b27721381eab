#include "dev/BillingKey.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace qlmserver::dev {

namespace fs = std::filesystem;

namespace {

struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

EVP_PKEY* readKey(const fs::path& file) {
    std::unique_ptr<BIO, BioFree> bio(BIO_new_file(file.c_str(), "r"));
    if (!bio) throw std::runtime_error("[BillingKey] cannot read " + file.string());
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
    if (!key || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        EVP_PKEY_free(key);
        throw std::runtime_error("[BillingKey] " + file.string() + " holds no RSA private key");
    }
    return key;
}

// Written beside the target and renamed into place, readable by the owner alone.
void writeKey(EVP_PKEY* key, const fs::path& file) {
    fs::path tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) throw std::runtime_error("[BillingKey] cannot write " + tmp.string());
    ::close(fd);
    {
        std::unique_ptr<BIO, BioFree> bio(BIO_new_file(tmp.c_str(), "w"));
        if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
            throw std::runtime_error("[BillingKey] cannot write " + tmp.string());
    }
    fs::rename(tmp, file);
}

std::string publicKeyOf(EVP_PKEY* key) {
    unsigned char* der = nullptr;
    int len = i2d_PUBKEY(key, &der);
    if (len <= 0) throw std::runtime_error("[BillingKey] cannot encode the public key");
    std::string text = base64Encode(std::string(reinterpret_cast<char*>(der), size_t(len)));
    OPENSSL_free(der);
    return text;
}

}  // namespace

BillingKey::BillingKey(const std::string& keyFile, const std::string& dataDir) {
    fs::path file = !keyFile.empty()  ? fs::path(keyFile)
                    : dataDir.empty() ? fs::path()
                                      : fs::path(dataDir) / FILE_NAME;
    if (!keyFile.empty() || (!file.empty() && fs::exists(file))) {
        std::unique_ptr<EVP_PKEY, KeyFree> read(readKey(file));
        _publicKey = publicKeyOf(read.get());
        _key = read.release();
        std::call_once(_made, [] {});
    } else {
        _file = file;
    }
}

BillingKey::~BillingKey() {
    EVP_PKEY_free(_key);
}

EVP_PKEY* BillingKey::key() const {
    std::call_once(_made, [this] {
        std::unique_ptr<EVP_PKEY, KeyFree> made(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(2048)));
        if (!made) throw std::runtime_error("[BillingKey] key generation failed");
        if (!_file.empty()) {
            fs::create_directories(_file.parent_path());
            writeKey(made.get(), _file);
        }
        _publicKey = publicKeyOf(made.get());
        _key = made.release();
        _generated = true;
    });
    return _key;
}

std::string BillingKey::publicKeyBase64() const {
    key();
    return _publicKey;
}

bool BillingKey::generated() const {
    key();
    return _generated;
}

std::string BillingKey::sign(const std::string& data) const {
    EVP_PKEY* signer = key();
    std::unique_ptr<EVP_MD_CTX, MdFree> ctx(EVP_MD_CTX_new());
    size_t len = 0;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, signer) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size()) != 1)
        throw std::runtime_error("[BillingKey] signing failed");
    std::string sig(len, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &len,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
        throw std::runtime_error("[BillingKey] signing failed");
    sig.resize(len);
    return base64Encode(sig);
}

bool verifySignature(const std::string& publicKeyBase64, const std::string& data,
                     const std::string& signatureBase64) {
    auto der = base64Decode(publicKeyBase64);
    auto sig = base64Decode(signatureBase64);
    if (!der || !sig || sig->empty()) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(der->data());
    std::unique_ptr<EVP_PKEY, KeyFree> key(d2i_PUBKEY(nullptr, &p, long(der->size())));
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) return false;
    std::unique_ptr<EVP_MD_CTX, MdFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1) return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig->data()), sig->size(),
                            reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
}

bool isPurchaseRecord(const nlohmann::json& r) {
    if (!r.is_object()) return false;
    for (const char* k : {"orderId", "packageName", "productId", "purchaseToken"})
        if (!r.contains(k) || !r[k].is_string() || r[k].get<std::string>().empty()) return false;
    for (const char* k : {"purchaseTime", "purchaseState"})
        if (!r.contains(k) || !r[k].is_number_integer()) return false;
    return !r.contains("developerPayload") || r["developerPayload"].is_string();
}

std::optional<nlohmann::json> verifyAndroidPurchase(const std::string& publicKeyBase64,
                                                    const std::string& signedData,
                                                    const std::string& signatureBase64) {
    if (!verifySignature(publicKeyBase64, signedData, signatureBase64)) return std::nullopt;
    auto record = nlohmann::json::parse(signedData, nullptr, false);
    if (record.is_discarded() || !isPurchaseRecord(record)) return std::nullopt;
    return record;
}

std::string base64Encode(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    out.resize(size_t(n));
    return out;
}

std::optional<std::string> base64Decode(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (n < 0) return std::nullopt;
    size_t pad = text.back() == '=' ? (text[text.size() - 2] == '=' ? 2 : 1) : 0;
    out.resize(size_t(n) - pad);
    return out;
}

std::string sha256Hex(const std::string& bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

}  // namespace qlmserver::dev

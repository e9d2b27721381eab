#include "runtime/services/ServerPurchaseSigner.h"

#include "runtime/io/Json.h"

#include <cctype>
#include <set>

namespace rt {

// Must be owned by a shared_ptr, since weak_from_this in track gives a usable pointer only then.
// The signer holds the lasting reference; the lambdas lock one just for the length of a call.
struct ServerPurchaseSigner::State : std::enable_shared_from_this<State> {
    HttpClient& http;
    std::string baseUrl;
    std::set<HttpClient::RequestId> inFlight;

    // Paths are appended with their own leading slash, so a base ending in "/" would otherwise
    // give "//dev/...".
    State(HttpClient& h, std::string url) : http(h), baseUrl(std::move(url)) {
        while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
    }

    // The callback is built before send returns the id, so the two share a heap cell that is
    // filled in afterwards. This relies on the answer arriving after send has returned: run inside
    // send, the callback would read 0 and the real id would then stay in the set.
    void track(HttpRequest req, std::function<void(const HttpResponse&)> done) {
        std::weak_ptr<State> weak = weak_from_this();
        auto id = std::make_shared<HttpClient::RequestId>(0);
        *id = http.send(std::move(req), [weak, id, done = std::move(done)](const HttpResponse& r) {
            // Only the bookkeeping needs State. `done` runs either way, so a caller is still
            // answered after the signer has gone.
            if (auto self = weak.lock()) self->inFlight.erase(*id);
            done(r);
        });
        inFlight.insert(*id);
    }

    void post(const std::string& path, const nlohmann::json& body,
              std::function<void(const HttpResponse&)> done) {
        HttpRequest req;
        req.method = "POST";
        req.url = baseUrl + path;
        req.headers = {{"Content-Type", "application/json"}};
        // Kept in a named string because begin() and end() must come from the same object.
        std::string text = body.dump();
        req.body.assign(text.begin(), text.end());
        track(std::move(req), std::move(done));
    }

    // The data goes out byte for byte, neither parsed nor wrapped in JSON, because a signature
    // holds only for the exact bytes that were signed.
    void sign(const std::string& signedData, std::function<void(const std::string&)> done) {
        HttpRequest req;
        req.method = "POST";
        req.url = baseUrl + "/dev/billing/google/sign";
        req.headers = {{"Content-Type", "application/json"}};
        req.body.assign(signedData.begin(), signedData.end());
        track(std::move(req), [done = std::move(done)](const HttpResponse& r) {
            std::string signature;
            if (r.ok()) {
                try {
                    auto json = Json::parse(r.text(), "signing answer");
                    if (json.is_object() && json.contains("signature") && json["signature"].is_string())
                        signature = json["signature"].get<std::string>();
                } catch (const JsonError&) {
                }
            }
            // Every failure reaches this line with the signature still empty, so the caller hears
            // exactly one answer; an empty `done` is allowed.
            if (done) done(signature);
        });
    }
};

ServerPurchaseSigner::ServerPurchaseSigner(HttpClient& http, std::string baseUrl)
    : _state(std::make_shared<State>(http, std::move(baseUrl))) {}

ServerPurchaseSigner::~ServerPurchaseSigner() {
    // Cancelled exchanges still call back, with "", on the client's next poll.
    HttpClient& http = _state->http;
    // The ids are copied because reset() frees the set. Dropping State before cancelling means the
    // cancelled callbacks find no State to update, while `http` refers to the client itself and
    // stays valid.
    auto ids = _state->inFlight;
    _state.reset();
    for (auto id : ids) http.cancel(id);
}

void ServerPurchaseSigner::sign(const std::string& signedData, std::function<void(const std::string&)> done) {
    _state->sign(signedData, std::move(done));
}

void ServerPurchaseSigner::fetchPublicKey(std::function<void(const std::string&)> done) {
    HttpRequest req;
    req.url = _state->baseUrl + "/dev/billing/public-key";
    _state->track(std::move(req), [done = std::move(done)](const HttpResponse& r) {
        // The body is passed on as it stands, not read as JSON.
        if (done) done(r.ok() ? r.text() : std::string());
    });
}

void ServerPurchaseSigner::attach(LocalGooglePlayBilling& billing) {
    std::weak_ptr<State> weak = _state;
    billing.setRemoteSigner(
        [weak](const std::string& signedData, std::function<void(const std::string&)> done) {
            auto self = weak.lock();
            if (!self) return done("");
            self->sign(signedData, std::move(done));
        });
}

namespace {

// The text member of a JSON answer, or "".
std::string textIn(const HttpResponse& r, const char* key) {
    if (!r.ok()) return {};
    try {
        auto json = Json::parse(r.text(), "store answer");
        if (json.is_object() && json.contains(key) && json[key].is_string())
            return json[key].get<std::string>();
    } catch (const JsonError&) {
    }
    return {};
}

// Makes text fit for a query value: ASCII letters, digits and "-_.~" stay, any other byte becomes
// "%" and two hex digits. A space (0x20) gives "%20", and "&" (0x26) gives "%26", so it cannot
// start a new parameter.
std::string percentEncoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a negative char would be invalid for isalnum and would index
    // `hex` out of range.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

void ServerPurchaseSigner::attach(LocalAmazonBilling& billing) {
    std::weak_ptr<State> weak = _state;
    LocalAmazonBilling::Remote remote;
    remote.issue = [weak](const std::string& userId, const std::string& sku,
                          std::function<void(const std::string&)> done) {
        auto self = weak.lock();
        if (!self) return done("");
        // A brace list of pairs that each start with a string becomes a JSON object, here
        // {"userId": ..., "sku": ...}.
        self->post("/dev/billing/amazon/receipts", {{"userId", userId}, {"sku", sku}},
                   [done = std::move(done)](const HttpResponse& r) { done(textIn(r, "receiptId")); });
    };
    // Nobody waits for the outcome: the answer is ignored, and the call does nothing once the
    // signer has gone.
    remote.fulfil = [weak](const std::string& receiptId, const std::string& result) {
        if (auto self = weak.lock())
            self->post("/dev/billing/amazon/fulfil", {{"receiptId", receiptId}, {"result", result}},
                       [](const HttpResponse&) {});
    };
    remote.unfulfilled = [weak](const std::string& userId,
                                std::function<void(bool, const std::vector<AmazonBilling::Receipt>&)> done) {
        auto self = weak.lock();
        if (!self) return done(false, {});
        HttpRequest req;
        req.url = self->baseUrl + "/dev/billing/amazon/unfulfilled?userId=" + percentEncoded(userId);
        self->track(std::move(req), [done = std::move(done)](const HttpResponse& r) {
            std::vector<AmazonBilling::Receipt> receipts;
            bool ok = false;
            if (r.ok()) {
                try {
                    auto json = Json::parse(r.text(), "unfulfilled receipts");
                    if (json.is_object() && json.contains("receipts") && json["receipts"].is_array()) {
                        // Set as soon as the array is found, so an empty array is a successful
                        // answer with no receipts, distinct from a failed list.
                        ok = true;
                        for (auto& e : json["receipts"]) {
                            // The order of the tests matters: get_ref throws on a value that is
                            // not a string, so it must come after is_string.
                            if (!e.is_object() || !e.contains("receiptId") || !e["receiptId"].is_string() ||
                                e["receiptId"].get_ref<const std::string&>().empty())
                                continue;
                            AmazonBilling::Receipt receipt;
                            receipt.receiptId = e["receiptId"].get<std::string>();
                            // A missing sku does not drop the entry; the receipt keeps its default
                            // sku.
                            if (e.contains("sku") && e["sku"].is_string())
                                receipt.sku = e["sku"].get<std::string>();
                            // Set here for each receipt, not read from the answer.
                            receipt.productType = "CONSUMABLE";
                            receipts.push_back(std::move(receipt));
                        }
                    }
                } catch (const JsonError&) {
                }
            }
            done(ok, receipts);
        });
    };
    billing.setRemote(std::move(remote));
}

void ServerPurchaseSigner::attach(LocalPartnerOffers& offers) {
    std::weak_ptr<State> weak = _state;
    offers.setCodeIssuer([weak](const std::string& userId, std::function<void(const std::string&)> done) {
        auto self = weak.lock();
        if (!self) return done("");
        self->post("/dev/offers/codes", {{"userId", userId}},
                   [done = std::move(done)](const HttpResponse& r) { done(textIn(r, "vexCode")); });
    });
}

}  // namespace rt

#include "runtime/services/ServerPurchaseSigner.h"

#include "runtime/io/Json.h"

#include <set>

namespace rt {

struct ServerPurchaseSigner::State : std::enable_shared_from_this<State> {
    HttpClient& http;
    std::string baseUrl;
    std::set<HttpClient::RequestId> inFlight;

    State(HttpClient& h, std::string url) : http(h), baseUrl(std::move(url)) {
        while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
    }

    void track(HttpRequest req, std::function<void(const HttpResponse&)> done) {
        std::weak_ptr<State> weak = weak_from_this();
        auto id = std::make_shared<HttpClient::RequestId>(0);
        *id = http.send(std::move(req), [weak, id, done = std::move(done)](const HttpResponse& r) {
            if (auto self = weak.lock()) self->inFlight.erase(*id);
            done(r);
        });
        inFlight.insert(*id);
    }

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
            if (done) done(signature);
        });
    }
};

ServerPurchaseSigner::ServerPurchaseSigner(HttpClient& http, std::string baseUrl)
    : _state(std::make_shared<State>(http, std::move(baseUrl))) {}

ServerPurchaseSigner::~ServerPurchaseSigner() {
    // Cancelled exchanges still call back, with "", on the client's next poll.
    HttpClient& http = _state->http;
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

}  // namespace rt

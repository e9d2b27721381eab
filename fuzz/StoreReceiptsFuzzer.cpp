// Feeds untrusted purchase records of the device stores and the hosting page to the payment
// handlers that read them, with the platform's verification answered by a scripted transport. The
// first byte picks the record:
//   0  the signed data of a Google Play purchase just made
//   1  the signed data of a Google Play purchase found owned at start (recovered)
//   2  the web page's payment result, found by the handler's poll (its text)
//   3  the web page's payment result, handed to the handler's callback (its text, or the record it
//      holds when the second byte's bit 2 is set)
// The second byte's two low bits pick the verification's answer: "OK" with data, a refusal with data,
// no data, or a fault on each try. In a page result, "@txn" stands for the transaction id of the
// order the handler made (the page echoes it).
//
// What the handlers do stays within their rules: a purchase calls back exactly once, with `result`
// only when a verification answered with data; a signed record goes to the platform byte for byte
// with its signature, is verified only when it names its purchase token and product, and is consumed
// (that product only) only after an answer with data; a recovered purchase never calls back a caller
// and is redeemed only after an answer with data; a page result is verified only when it is
// "completed" and names the order; no signed request reaches the log.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "com/halcyra/platform/PlatformClient.h"
#include "com/halcyra/platform/payments/FacebookPaymentHandler.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "qlm/AndroidPaymentHandler.h"
#include "runtime/io/Json.h"
#include "runtime/remoting/ScriptedTransport.h"
#include "runtime/services/DeferredCalls.h"
#include "support/ScriptedPage.h"

namespace {

using nlohmann::json;
using Script = rt::ScriptedTransport::Script;

constexpr const char* ITEM = "premium30";
constexpr const char* PRODUCT = "qlm.roses.30";
constexpr const char* SIGNATURE = "c2lnbmF0dXJlLW9mLXRoZS1yZWNvcmQ=";

[[noreturn]] void fault() {
    std::abort();
}

// A Google Play store that answers every request later with the fuzzed record.
class FuzzedStore : public rt::GooglePlayBilling {
public:
    FuzzedStore(rt::DeferredCalls& calls, std::string signedData, bool ownedAtStart)
        : _calls(calls), _signedData(std::move(signedData)), _owned(ownedAtStart) {}

    bool isSupported() const override { return true; }
    void start(const std::string&, std::function<void(bool)> done) override {
        _calls.post([this, done] {
            _running = true;
            if (done) done(true);
        });
    }
    bool isRunning() const override { return _running; }
    void loadItemDetails(const std::vector<std::string>&,
                         std::function<void(bool, const std::vector<ItemDetails>&)> done) override {
        _calls.post([done] { done(true, {{PRODUCT, "30 roses", "", "$1"}}); });
    }
    void loadInventory(std::function<void(bool, const Inventory&)> done) override {
        Inventory inventory;
        if (_owned) inventory = {{PRODUCT}, SIGNATURE, _signedData};
        _calls.post([done, inventory] { done(true, inventory); });
    }
    void purchase(const std::string& productId, std::function<void(const PurchaseResult&)> done) override {
        _owned = true;
        PurchaseResult r{true, false, productId, SIGNATURE, _signedData, ""};
        _calls.post([done, r] { done(r); });
    }
    void consume(const std::string& productId, std::function<void(bool)> done) override {
        consumed.push_back(productId);
        bool ok = _owned && productId == PRODUCT;
        if (ok) _owned = false;
        _calls.post([done, ok] { done(ok); });
    }

    std::vector<std::string> consumed;

private:
    rt::DeferredCalls& _calls;
    std::string _signedData;
    bool _owned;
    bool _running = false;
};

struct Platform {
    rt::HttpClient http;
    tarnwick::core::ManualFrameTicker ticker;
    qlmtest::ScriptedPage page;
    std::shared_ptr<halcyra::platform::PlatformClient> client;
    std::shared_ptr<rt::ScriptedTransport> transport = std::make_shared<rt::ScriptedTransport>();
    std::vector<std::string> log;
    bool answersWithData = false;

    Platform(const std::string& operation, int answer) {
        tarnwick::debug::TraceLog::setSink([this](const std::string& line) { log.push_back(line); });
        client = std::make_shared<halcyra::platform::PlatformClient>(http, &ticker, &page);
        client->connect(
            rt::Value::object({{"platform_host", "127.0.0.1:9"}, {"pl_appId", "25"}, {"environment", 1}}));
        client->setTransport(transport);
        answersWithData = answer < 2;
        rt::Value errors = rt::Value::array({});
        switch (answer) {
            case 0:
                transport->script(operation, rt::ScriptedTransport::result(rt::Value::object(
                                                 {{"errors", errors},
                                                  {"data", rt::Value::object({{"result", "OK"},
                                                                              {"token", "TOKEN-OF-THE-SALE"},
                                                                              {"item", ITEM}})}})));
                break;
            case 1:
                transport->script(operation,
                                  rt::ScriptedTransport::result(rt::Value::object(
                                      {{"errors", errors},
                                       {"data", rt::Value::object({{"result", "SIGNATURE_NOT_VALID"}})}})));
                break;
            case 2:
                transport->script(operation, rt::ScriptedTransport::result(rt::Value::object(
                                                 {{"errors", rt::Value::array({"PURCHASE_UNKNOWN"})}})));
                break;
            default:
                transport->script(operation,
                                  rt::ScriptedTransport::errorMessage("Server.Processing", "busy"));
                break;
        }
    }
    ~Platform() { tarnwick::debug::TraceLog::setSink({}); }

    // Moves every clock on by `ms`, in steps of 50 ms.
    void pass(rt::DeferredCalls& calls, int ms) {
        for (int t = 0; t < ms; t += 50) {
            ticker.advance(50);
            transport->advance(50);
            calls.advance(50);
        }
    }
    std::vector<rt::ScriptedTransport::Call> calls(const std::string& operation) const {
        std::vector<rt::ScriptedTransport::Call> out;
        for (const auto& c : transport->calls())
            if (c.operation == operation) out.push_back(c);
        return out;
    }
    bool logged(const std::string& text) const {
        for (const auto& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

void googlePlay(const std::string& signedData, int answer, bool recovered) {
    Platform platform("verifyAndroidPurchase", answer);
    rt::DeferredCalls calls;
    FuzzedStore store(calls, signedData, recovered);
    std::vector<rt::Value> outcomes, redeemed;
    qlm::StorePaymentHandler::Hooks hooks;
    hooks.redeemRecovered = [&](const rt::Value& a) { redeemed.push_back(a); };
    hooks.items = [](auto list) {
        halcyra::platform::BuyableItem item;
        item.name = ITEM;
        item.androidId = PRODUCT;
        list({item});
    };
    auto handler =
        std::make_shared<qlm::AndroidPaymentHandler>(platform.client, store, hooks, &platform.ticker);
    platform.pass(calls, 200);
    if (!recovered) handler->purchaseItem(ITEM, [&](const rt::Value& o) { outcomes.push_back(o); });
    platform.pass(calls, 4000);

    json record = json::parse(signedData, nullptr, false);
    auto text = [&](const char* key) {
        return record.is_object() && record.contains(key) && record[key].is_string()
                   ? record[key].get<std::string>()
                   : std::string();
    };
    const bool verifiable = !text("purchaseToken").empty() && !text("productId").empty();
    auto verifications = platform.calls("verifyAndroidPurchase");
    if (verifiable == verifications.empty()) fault();
    for (const auto& v : verifications)
        if (v.arguments.size() != 2 || !v.arguments[0].isString() || v.arguments[0].asString() != SIGNATURE ||
            !v.arguments[1].isString() || v.arguments[1].asString() != signedData)
            fault();
    const bool settled = verifiable && platform.answersWithData;
    if (store.consumed !=
        (settled ? std::vector<std::string>{text("productId")} : std::vector<std::string>{}))
        fault();
    if (recovered) {
        if (!outcomes.empty() || redeemed.size() != (settled ? 1u : 0u)) fault();
    } else {
        if (outcomes.size() != 1 || !redeemed.empty()) fault();
        if (outcomes[0].get("result").isNullish() == settled) fault();
    }
    handler->dispose();
    if (outcomes.size() > (recovered ? 0u : 1u)) fault();
}

void webPage(std::string text, int answer, bool byPoll, bool asRecord) {
    Platform platform("verifyFacebookPurchase", answer);
    rt::DeferredCalls calls;
    auto handler =
        std::make_shared<halcyra::platform::FacebookPaymentHandler>(platform.client, &platform.ticker);
    std::vector<rt::Value> outcomes;
    handler->purchaseItem(ITEM, [&](const rt::Value& o) { outcomes.push_back(o); });
    std::string txn;
    for (const auto& c : platform.page.calls)
        if (c.rfind("purchaseItemFacebook|", 0) == 0)
            txn = rt::Json::parseValue(c.substr(c.find('|') + 1)).get("txn").toString();
    if (txn.empty()) fault();
    for (size_t at = text.find("@txn"); at != std::string::npos; at = text.find("@txn", at + txn.size()))
        text.replace(at, 4, txn);

    rt::Value given(text);
    if (asRecord) {
        try {
            given = rt::Json::parseValue(text, "payment result");
        } catch (const rt::JsonError&) {
        }
    }
    if (byPoll)
        platform.page.answers["checkPurchaseComplete"] = given;
    else if (!platform.page.invoke("purchaseResultFacebook", given))
        fault();
    platform.pass(calls, 4000);

    // Read with the bounds the handler's reader has.
    json result;
    try {
        result = rt::Json::parse(text, "payment result");
    } catch (const rt::JsonError&) {
    }
    auto member = [&](const char* key) {
        return result.is_object() && result.contains(key) && result[key].is_string()
                   ? result[key].get<std::string>()
                   : std::string();
    };
    auto verifications = platform.calls("verifyFacebookPurchase");
    for (const auto& v : verifications)
        if (v.arguments.size() != 2 || v.arguments[1].toInt() != 25) fault();
    // A plain result (its members text) is verified exactly when it completes this order.
    bool plain = result.is_object() && result.contains("request_id") && result["request_id"].is_string() &&
                 result.contains("status") && result["status"].is_string();
    bool completes = member("request_id") == txn && member("status") == "completed";
    if (plain && completes == verifications.empty()) fault();
    for (const auto& v : verifications)
        if (plain && result.contains("signed_request") && result["signed_request"].is_string() &&
            v.arguments[0].toString() != member("signed_request"))
            fault();
    if (outcomes.size() > 1) fault();
    if (!outcomes.empty()) {
        if (outcomes[0].get("order").get("txn").toString() != txn) fault();
        if (!outcomes[0].get("result").isNullish() && (verifications.empty() || !platform.answersWithData))
            fault();
    }
    handler->dispose();
    if (outcomes.size() != 1 || handler->openOrders() != 0 || handler->polling()) fault();
    // The signed request, a secret, is not logged (judged when it is distinctive: a long token that
    // the result holds once).
    std::string secret = member("signed_request");
    bool distinctive = secret.size() >= 12 && text.find(secret) == text.rfind(secret);
    for (char c : secret)
        distinctive =
            distinctive && (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.');
    if (distinctive && platform.logged(secret)) fault();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    const int answer = data[1] % 4;
    tarnwick::core::SingletonRegistry::resetAll();
    switch (data[0] % 4) {
        case 0:
            googlePlay(text, answer, false);
            break;
        case 1:
            googlePlay(text, answer, true);
            break;
        case 2:
            webPage(text, answer, true, false);
            break;
        default:
            webPage(text, answer, false, (data[1] & 4) != 0);
            break;
    }
    tarnwick::core::SingletonRegistry::resetAll();
    return 0;
}

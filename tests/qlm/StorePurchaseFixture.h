// Header only: what the store payment handlers' tests share. A platform account signed in to the
// local server (the game server's login done), the stores' deferred calls, the waiting popup counted
// through the handler's hook, the purchases recovered from the store, and the game server's
// redemption of a token.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "qlm/StorePaymentHandler.h"
#include "qlm/services/DatabaseService.h"
#include "runtime/services/DeferredCalls.h"
#include "server/platform/PlatformServerFixture.h"

namespace qlmtest {

// The two ways a store purchase's verification gets no data: the call never answered, or answered
// with errors (the platform session expired). `verify` is the handler's server call.
struct VerificationFault {
    std::string name;
    std::string path;
    std::string body;
};
inline std::vector<VerificationFault> verificationFaults(const std::string& verify) {
    return {{"NeverAnswered", "/control/faults", verify + "=close"},
            {"AnsweredWithErrors", "/control/platform/expire-sessions", ""}};
}

class StorePurchaseFixture : public PlatformServerFixture {
protected:
    static constexpr const char* DEVICE = "a1b2c3d4e5f60718293a4b5c6d7e8f90";

    // What a purchase's callback was given: "OK <item>", the refusal, or "absent" without a result.
    static std::string read(const rt::Value& outcome) {
        const rt::Value& result = outcome.get("result");
        if (result.isNullish()) return "absent";
        std::string r = result.get("result").toString();
        return r == "OK" ? "OK " + result.get("item").toString() : r;
    }

    void SetUp() override {
        PlatformServerFixture::SetUp();
        if (HasFatalFailure()) return;
        std::optional<std::string> created;
        p2().createAccount(DEVICE, DEVICE, DEVICE, DEVICE,
                           [&](const auto& errors) { created = errors ? "errors" : "ok"; });
        ASSERT_EQ(await(created, "createAccount"), "ok");
        rt::Value player = gameCall("login", {*p2().session()->sessionKey, p2().session()->nonce, "ANDROID"});
        ASSERT_EQ(qlm::services::DatabaseService::errorCodeOf(player), "NONE");
        // The facade owns the client; handlers hold it weakly.
        client = std::shared_ptr<halcyra::platform::PlatformClient>(p2().platform(), [](auto*) {});
    }

    // Moves the network, the store and the retry clock on until `done` holds.
    template <class Pred>
    bool pump(Pred done) {
        return pollUntil([&] {
            store.advance(0);
            return done();
        });
    }
    // Until nothing is under way on the network or in the store.
    void settle() {
        for (int quiet = 0, i = 0; quiet < 3 && i < 2000; ++i) {
            http->wait(2);
            http->poll();
            store.advance(0);
            ticker.advance(0);
            quiet = http->pending() == 0 && store.pending() == 0 ? quiet + 1 : 0;
        }
    }
    // Lets the verification's retries run out (500 ms apart) until `done` holds.
    template <class Pred>
    void retriesUntil(Pred done) {
        for (int i = 0; i < 10 && !done(); ++i) {
            settle();
            ticker.advance(500);
        }
        settle();
    }
    qlm::StorePaymentHandler::Hooks hooks() {
        qlm::StorePaymentHandler::Hooks h;
        h.showWaitingPopup = [this] {
            ++popupsShown;
            return [this] { ++popupsClosed; };
        };
        h.redeemRecovered = [this](const rt::Value& answer) { recovered.push_back(answer); };
        return h;
    }
    // Buys through the facade and waits for the callback; the outcomes it got.
    std::vector<std::string> buy(const std::string& item) {
        std::vector<std::string> got;
        p2().purchaseItem(item, [&got, this](const rt::Value& outcome) {
            got.push_back(read(outcome));
            if (read(outcome).rfind("OK", 0) == 0) lastToken = outcome.get("result").get("token").toString();
        });
        pump([&] { return !got.empty(); });
        settle();
        return got;
    }
    // Buys `item` and follows the waiting popup: shown at once, gone 250 ms after the store's answer,
    // when the handler's verification is under way. The outcomes the caller got.
    template <class Pending>
    std::vector<std::string> buyThroughTheWaitingPopup(const std::string& item,
                                                       Pending pendingVerifications) {
        std::vector<std::string> got;
        p2().purchaseItem(item, [&got, this](const rt::Value& outcome) {
            got.push_back(read(outcome));
            lastToken = outcome.get("result").get("token").toString();
        });
        EXPECT_EQ(popupsShown, 1);
        EXPECT_TRUE(pump([&] { return pendingVerifications() == 1; })) << "the store answered";
        EXPECT_EQ(popupsClosed, 0);
        ticker.advance(249);
        EXPECT_EQ(popupsClosed, 0);
        ticker.advance(1);
        EXPECT_EQ(popupsClosed, 1) << "the waiting popup goes 250 ms after the store's answer";
        EXPECT_TRUE(pump([&] { return !got.empty(); }));
        settle();
        return got;
    }
    // The game server's redemption: its code, and the item credited.
    std::string redeem(const std::string& token) {
        rt::Value answer = gameCall("redeemToken2", {token});
        std::string code = qlm::services::DatabaseService::errorCodeOf(answer);
        if (code != "NONE") return code;
        const rt::Value& contents = answer.get("data2");
        std::string out = code;
        if (contents.isList())
            for (auto& c : contents.listItems())
                out += " " + c.get("item").get("internalId").toString() + "x" + c.get("quantity").toString();
        return out;
    }
    bool logged(const std::string& secret) const {
        for (auto& line : traced)
            if (line.find(secret) != std::string::npos) return true;
        return false;
    }

    rt::DeferredCalls store;
    std::shared_ptr<halcyra::platform::PlatformClient> client;
    std::vector<rt::Value> recovered;
    std::string lastToken;
    int popupsShown = 0, popupsClosed = 0;
};

}  // namespace qlmtest

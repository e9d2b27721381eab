#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "StorePurchaseFixture.h"
#include "qlm/AndroidPaymentHandler.h"
#include "qlm/services/DatabaseService.h"
#include "runtime/services/DeferredCalls.h"
#include "runtime/services/LocalGooglePlayBilling.h"
#include "runtime/services/ServerPurchaseSigner.h"

namespace {

using qlm::AndroidPaymentHandler;
using Outcome = rt::LocalGooglePlayBilling::Outcome;

// The game's item name and the store's product id differ: callbacks and tokens speak of the first,
// purchases and consumes in the store of the second.
constexpr const char* PACK = "premium30";        // 30 roses
constexpr const char* PACK_ID = "qlm.roses.30";  // its Google Play id
constexpr const char* OTHER = "premium5";
constexpr const char* OTHER_ID = "qlm.roses.5";

class AndroidPaymentHandlerTest : public qlmtest::StorePurchaseFixture {
protected:
    void SetUp() override {
        StorePurchaseFixture::SetUp();
        // The base SetUp() may have stopped early with a fatal failure, and *http is dereferenced
        // right below.
        if (HasFatalFailure()) return;
        signer = std::make_unique<rt::ServerPurchaseSigner>(*http, "http://" + host());
        signer->attach(billing);
        std::optional<std::string> key;
        signer->fetchPublicKey([&](const std::string& k) { key = k; });
        // The key is a static member and the server supplies it, so it is fetched and set before a
        // test creates its handler.
        AndroidPaymentHandler::ANDROID_PUBLIC_KEY = await(key, "public key");
        // Products are registered before a handler starts, so that they are there when it asks for
        // the item list.
        for (auto* id : {PACK_ID, OTHER_ID, "qlm.roses.63"}) billing.addItem({id, id, "", "$1"});
    }
    void TearDown() override {
        // Resets in reverse order of use: the handler, then the signer that refers to *http, then
        // the server fixture.
        handler.reset();
        signer.reset();
        PlatformServerFixture::TearDown();
    }

    // Installs a handler and returns at once, before the store's item list has arrived. The
    // platform client is read anew on each call, because newClient() may have replaced it, and the
    // empty deleter leaves its ownership where it is.
    std::shared_ptr<AndroidPaymentHandler> start() {
        client = std::shared_ptr<halcyra::platform::PlatformClient>(p2().platform(), [](auto*) {});
        auto h = std::make_shared<AndroidPaymentHandler>(client, billing, hooks(), &ticker);
        p2().setPaymentHandler(h);
        return h;
    }
    // Starts a handler and waits until it sells.
    void startSelling() {
        handler = start();
        settle();
        // On failure this leaves startSelling() only; the calling test runs on.
        ASSERT_TRUE(billing.isRunning());
        settle();  // lets the item list and an inventory round settle
    }

    // Declared first of the three, so it outlives the signer attached to it and the handler that
    // uses it.
    rt::LocalGooglePlayBilling billing{store};
    std::unique_ptr<rt::ServerPurchaseSigner> signer;
    std::shared_ptr<AndroidPaymentHandler> handler;
};

TEST_F(AndroidPaymentHandlerTest, ARosePackIsVerifiedByItsSignatureConsumedAndCreditedOnce) {
    startSelling();
    // The second argument lets the helper watch how many verifications are still open.
    auto got = buyThroughTheWaitingPopup(PACK, [&] { return handler->pendingVerifications(); });
    EXPECT_EQ(got, std::vector<std::string>{"OK premium30"}) << "called back once";
    // The consume is recorded under the store's product id, not the item name.
    EXPECT_EQ(billing.consumed(), std::vector<std::string>{PACK_ID});

    EXPECT_EQ(redeem(lastToken), "NONE premium30x1") << "the server credits the verified item";
    EXPECT_EQ(redeem(lastToken), "TOKEN_NOT_VALID") << "a token credits once";
    EXPECT_EQ(redeem("forged"), "TOKEN_NOT_VALID");
    // An empty token would make the log search below meaningless.
    EXPECT_FALSE(lastToken.empty());
    EXPECT_FALSE(logged(lastToken)) << "no purchase token in the log";
    EXPECT_FALSE(logged("local-token-")) << "no store purchase token in the log";
}

TEST_F(AndroidPaymentHandlerTest, AStoreFailureOrCancelCallsBackOnceWithoutResult) {
    startSelling();
    for (Outcome outcome : {Outcome::Failure, Outcome::Cancel}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        // Applies to the next purchase only, so it is set inside the loop.
        billing.scriptNextPurchase(outcome);
        EXPECT_EQ(buy(PACK), std::vector<std::string>{"absent"});
        // Without signed data there is nothing to verify, so the server must not be asked.
        EXPECT_EQ(serverCalls("verifyAndroidPurchase"), 0);
    }
    // The popups' closing is counted after the ticker has advanced: one for the failure and one
    // for the cancel.
    ticker.advance(250);
    EXPECT_EQ(popupsClosed, 2);
}

TEST_F(AndroidPaymentHandlerTest, AnUnknownItemLogsAndCallsNothingBack) {
    bool called = false;
    // No settle() here on purpose: the purchase below must meet a handler that has no item list
    // yet.
    handler = start();
    p2().purchaseItem(PACK, [&](const rt::Value&) { called = true; });  // before the list came
    // The list arrives now, but the earlier request must not be carried out late; the callback
    // flag is checked at the end.
    startSelling();
    p2().purchaseItem("premium63_unsold", [&](const rt::Value&) { called = true; });
    settle();
    EXPECT_FALSE(called);
    EXPECT_TRUE(logged("Could not purchase premium30 item does not exist"));
    EXPECT_TRUE(logged("Could not purchase premium63_unsold item does not exist"));
    // The refusal comes before the waiting popup and before the store, so neither has seen the
    // request.
    EXPECT_EQ(popupsShown, 0);
    EXPECT_TRUE(billing.purchases().empty());
}

TEST_F(AndroidPaymentHandlerTest, TheServerVerifiesTheExactSignedBytesAndTheBuyer) {
    startSelling();
    std::optional<rt::GooglePlayBilling::PurchaseResult> paid;
    // Buys from the store directly, so the test itself holds the signature and the signed bytes
    // and can send altered ones.
    billing.purchase(PACK_ID, [&](const auto& r) { paid = r; });
    ASSERT_TRUE(pump([&] { return paid.has_value(); }));
    ASSERT_TRUE(paid->ok) << paid->error;
    // Returns the result, a space and the token. A refusal has no token, which is why the expected
    // texts below end in a space. The platform client is looked up on each call, so after
    // newClient() the same helper speaks for the new account.
    auto verify = [&](const std::string& signature, const std::string& data) {
        std::optional<rt::Value> answer;
        p2().platform()->call("verifyAndroidPurchase", std::vector<rt::Value>{signature, data},
                              halcyra::platform::makeHandler([&](const rt::Value& a) { answer = a; }), 0);
        rt::Value got = await(answer, "verifyAndroidPurchase");
        const rt::Value& token = got.get("data").get("token");
        return got.get("data").get("result").toString() + " " + (token.isNullish() ? "" : token.toString());
    };
    // Swaps in a larger pack's product id and leaves the signature as it was, so the signed bytes
    // no longer match.
    std::string tampered = paid->signedData;
    tampered.replace(tampered.find(PACK_ID), std::string(PACK_ID).size(), "qlm.roses.750");

    std::string first = verify(paid->signature, paid->signedData);
    // A fatal check, because the next line uses this text as its expected value.
    ASSERT_EQ(first.rfind("OK ", 0), 0u) << first;
    EXPECT_EQ(verify(paid->signature, paid->signedData), first) << "verified again: the same token";
    EXPECT_EQ(verify(paid->signature, tampered), "SIGNATURE_NOT_VALID ");
    EXPECT_EQ(verify("", paid->signedData), "SIGNATURE_NOT_VALID ");
    EXPECT_EQ(verify(paid->signature, "{}"), "SIGNATURE_NOT_VALID ");

    // Another account cannot take the purchase over, nor redeem its token.
    newClient();
    std::optional<std::string> created;
    p2().createAccount("b1b2c3d4e5f60718293a4b5c6d7e8f90", "b1b2c3d4e5f60718293a4b5c6d7e8f90",
                       "b1b2c3d4e5f60718293a4b5c6d7e8f90", "b1b2c3d4e5f60718293a4b5c6d7e8f90",
                       [&](const auto& errors) { created = errors ? "errors" : "ok"; });
    ASSERT_EQ(await(created, "createAccount"), "ok");
    EXPECT_EQ(verify(paid->signature, paid->signedData), "PURCHASE_NOT_YOURS ");
}

TEST_F(AndroidPaymentHandlerTest, ALostVerificationAnswerIsRetriedToOneToken) {
    startSelling();
    // Makes the server lose one answer to this call; the retry then gets through.
    ASSERT_TRUE(request("POST", "/control/faults", "verifyAndroidPurchase=lose*1").ok());
    std::vector<std::string> got;
    p2().purchaseItem(PACK, [&](const rt::Value& outcome) {
        got.push_back(read(outcome));
        // Stored by hand, since this purchase does not go through a fixture helper.
        lastToken = outcome.get("result").get("token").toString();
    });
    // Retries are driven only once the purchase has left the store and waits for its verification.
    ASSERT_TRUE(pump([&] { return handler->pendingVerifications() == 1; }));
    retriesUntil([&] { return !got.empty(); });
    EXPECT_EQ(got, std::vector<std::string>{"OK premium30"});
    // The call whose answer was lost plus one retry. The token received must still credit a single
    // time.
    EXPECT_EQ(serverCalls("verifyAndroidPurchase"), 2);
    EXPECT_EQ(redeem(lastToken), "NONE premium30x1");
    EXPECT_EQ(redeem(lastToken), "TOKEN_NOT_VALID");
}

TEST_F(AndroidPaymentHandlerTest, OwnedPurchasesAreVerifiedInTurnAtStartAndRedeemedNotCalledBack) {
    // Two purchases left owned by an earlier run (stopped before the consume).
    billing.start("", nullptr);
    // The store runs without a handler at this point, so both products are already owned when the
    // first handler starts.
    pump([&] { return billing.isRunning(); });
    billing.addOwned(PACK_ID);
    billing.addOwned(OTHER_ID);
    settle();
    startSelling();
    // Both must hold: two purchases handed over and no verification open. Waiting for the first
    // alone could end while work is still pending.
    ASSERT_TRUE(pump([&] { return recovered.size() == 2 && handler->pendingVerifications() == 0; }));
    settle();
    std::vector<std::string> items;
    for (auto& r : recovered) items.push_back(r.get("result").toString() + " " + r.get("item").toString());
    // Sorted because the test does not depend on which purchase is verified first.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"OK premium30", "OK premium5"}));
    EXPECT_EQ(billing.consumed().size(), 2u);

    // The platform lists both as unredeemed until the game server redeems them.
    std::optional<size_t> listed;
    p2().platform()->call("getUnredeemedPurchases", std::vector<rt::Value>{25},
                          halcyra::platform::makeHandler(
                              [&](const rt::Value& a) { listed = a.get("data").listItems().size(); }));
    // Verifying and consuming does not redeem: both purchases stay listed until redeem() has run
    // for each, after which the list is empty.
    EXPECT_EQ(await(listed, "getUnredeemedPurchases"), 2u);
    for (auto& r : recovered)
        EXPECT_EQ(redeem(r.get("token").toString()), "NONE " + r.get("item").toString() + "x1");
    // Without the reset, await() would find the earlier value 2 and not wait for the new answer.
    listed.reset();
    p2().platform()->call("getUnredeemedPurchases", std::vector<rt::Value>{25},
                          halcyra::platform::makeHandler(
                              [&](const rt::Value& a) { listed = a.get("data").listItems().size(); }));
    EXPECT_EQ(await(listed, "getUnredeemedPurchases"), 0u);
}

TEST_F(AndroidPaymentHandlerTest, TwoOverlappingPurchasesAreEachVerifiedConsumedAndCalledBackAsTheirOwn) {
    startSelling();
    std::vector<std::string> first, second;
    std::vector<std::string> tokens;
    // Each purchase collects into its own list, so an answer given to the wrong caller shows up.
    p2().purchaseItem(PACK, [&](const rt::Value& o) {
        first.push_back(read(o));
        tokens.push_back(o.get("result").get("token").toString());
    });
    // Nothing is pumped between the two calls, so the second starts while the first is still open.
    p2().purchaseItem(OTHER, [&](const rt::Value& o) {
        second.push_back(read(o));
        tokens.push_back(o.get("result").get("token").toString());
    });
    ASSERT_TRUE(pump([&] { return !first.empty() && !second.empty(); }));
    settle();
    EXPECT_EQ(first, std::vector<std::string>{"OK premium30"});
    EXPECT_EQ(second, std::vector<std::string>{"OK premium5"});
    std::vector<std::string> consumed = billing.consumed();
    std::sort(consumed.begin(), consumed.end());
    // Text order, not number order: "qlm.roses.30" sorts before "qlm.roses.5" because 3 comes
    // before 5.
    EXPECT_EQ(consumed, (std::vector<std::string>{PACK_ID, OTHER_ID})) << "each consumes its own product";
    // A fatal check, as the next lines index both tokens.
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_NE(redeem(tokens[0]), "TOKEN_NOT_VALID");
    EXPECT_NE(redeem(tokens[1]), "TOKEN_NOT_VALID");
    // A purchase whose caller is still waiting is answered through its callback and must not be
    // delivered a second time through recovered.
    EXPECT_TRUE(recovered.empty());
}

TEST_F(AndroidPaymentHandlerTest, AReplacedHandlerHearsNoStoreAnswer) {
    startSelling();
    // Keeps the replaced handler alive, so its pending count can be read after the change.
    auto old = handler;
    std::vector<std::string> oldGot;
    p2().purchaseItem(PACK, [&](const rt::Value& outcome) { oldGot.push_back(read(outcome)); });
    startSelling();  // a re-login installs a fresh handler while the store is still answering
    settle();
    EXPECT_EQ(oldGot, std::vector<std::string>{"absent"}) << "the old purchase's caller stops waiting once";
    EXPECT_EQ(old->pendingVerifications(), 0u);
    // The paid pack stays owned and the new handler verifies it once.
    ASSERT_TRUE(pump([&] { return recovered.size() == 1; }));
    // pump() returns at the first recovered purchase; this gives a second delivery time to appear
    // before the count is checked again.
    settle();
    EXPECT_EQ(recovered.size(), 1u);
    EXPECT_EQ(billing.consumed(), std::vector<std::string>{PACK_ID});
}

// A verification that gives no data leaves the purchase owned (verified again later) and tells the
// caller once that it failed.
class AndroidPaymentHandlerUnverifiedTest : public AndroidPaymentHandlerTest,
                                            public ::testing::WithParamInterface<qlmtest::VerificationFault> {
};

TEST_P(AndroidPaymentHandlerUnverifiedTest, KeepsThePurchaseOwnedAndCallsBackOnceWithoutResult) {
    startSelling();
    // The parameter names the control request that spoils the verification answer, and the fault
    // stays set for the rest of the test.
    ASSERT_TRUE(request("POST", GetParam().path, GetParam().body).ok());
    std::vector<std::string> got;
    p2().purchaseItem(PACK, [&](const rt::Value& outcome) { got.push_back(read(outcome)); });
    // Lets the handler go through its retries until it gives up and tells the caller.
    retriesUntil([&] { return !got.empty(); });
    EXPECT_EQ(got, std::vector<std::string>{"absent"});
    EXPECT_TRUE(billing.consumed().empty()) << "kept for a later verification";
    // The product is still owned, but this handler no longer counts it as being verified.
    EXPECT_EQ(handler->pendingVerifications(), 0u);
}

// Turns each fault in the list into a test of its own, named after the fault.
INSTANTIATE_TEST_SUITE_P(Answers, AndroidPaymentHandlerUnverifiedTest,
                         ::testing::ValuesIn(qlmtest::verificationFaults("verifyAndroidPurchase")),
                         [](const auto& info) { return info.param.name; });

}  // namespace

#include "qlm/AmazonPaymentHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "StorePurchaseFixture.h"
#include "runtime/services/LocalAmazonBilling.h"
#include "runtime/services/ServerPurchaseSigner.h"

namespace {

using qlm::AmazonPaymentHandler;

constexpr const char* PACK = "premium30";  // 30 roses
constexpr const char* PACK_SKU = "qlm.amazon.roses.30";

class AmazonPaymentHandlerTest : public qlmtest::StorePurchaseFixture {
protected:
    void SetUp() override {
        StorePurchaseFixture::SetUp();
        // A fatal failure in the base SetUp() only returns from that function, so without this
        // check *http below could be used before it exists.
        if (HasFatalFailure()) return;
        backend = std::make_unique<rt::ServerPurchaseSigner>(*http, "http://" + host());
        backend->attach(billing);
        for (auto* sku : {PACK_SKU, "qlm.amazon.roses.5", "qlm.amazon.roses.360"})
            billing.addProduct({sku, "CONSUMABLE", "$1", sku, "", ""});
    }
    // The handler goes first, then the signer that was built on *http, and the server fixture
    // last.
    void TearDown() override {
        handler.reset();
        backend.reset();
        PlatformServerFixture::TearDown();
    }
    // Installs a fresh handler (a platform login) and lets it learn its items and purchase updates.
    void startSelling() {
        handler = std::make_shared<AmazonPaymentHandler>(client, billing, hooks(), &ticker);
        p2().setPaymentHandler(handler);
        settle();
        settle();
    }
    std::vector<std::string> fulfilments() const {
        std::vector<std::string> out;
        for (auto& f : billing.fulfilments()) out.push_back(f.result);
        return out;
    }
    // The receipts the store back end still lists as not fulfilled.
    size_t unfulfilled() {
        // The optional tells "no answer yet" from "no receipts". If no answer comes, 99 fails the
        // comparisons with 0 and 1.
        std::optional<size_t> n;
        billing.getPurchaseUpdates([&](const auto& r) { n = r.receipts.size(); });
        pump([&] { return n.has_value(); });
        return n.value_or(99);
    }

    // Declared before the signer and the handler, so it is destroyed after both of them.
    rt::LocalAmazonBilling billing{store};
    std::unique_ptr<rt::ServerPurchaseSigner> backend;
    std::shared_ptr<AmazonPaymentHandler> handler;
};

TEST_F(AmazonPaymentHandlerTest, ARosePackIsVerifiedByItsReceiptFulfilledAndCreditedOnce) {
    startSelling();
    auto got = buyThroughTheWaitingPopup(PACK, [&] { return handler->pendingVerifications(); });
    EXPECT_EQ(got, std::vector<std::string>{"OK premium30"});
    EXPECT_EQ(fulfilments(), std::vector<std::string>{"FULFILLED"});
    EXPECT_EQ(unfulfilled(), 0u) << "the back end heard the fulfilment";
    // The first redemption names the item and its count; the second finds the token used up.
    EXPECT_EQ(redeem(lastToken), "NONE premium30x1");
    EXPECT_EQ(redeem(lastToken), "TOKEN_NOT_VALID");
    EXPECT_FALSE(logged(lastToken));
    EXPECT_FALSE(logged(billing.fulfilments().at(0).receiptId)) << "no receipt in the log";
}

TEST_F(AmazonPaymentHandlerTest, AResponseWithoutAReceiptCallsBackOnceWithoutResult) {
    startSelling();
    for (const char* status : {"FAILED", "NOT_SUPPORTED", "ALREADY_PURCHASED"}) {
        SCOPED_TRACE(status);
        // Scripts the store's answer to the next purchase, so it is set again for each status.
        billing.scriptNextStatus(status);
        EXPECT_EQ(buy(PACK), std::vector<std::string>{"absent"});
    }
    EXPECT_EQ(serverCalls("verifyAmazonPurchase"), 0);
    // Closed popups are counted after the ticker has advanced: one for each of the three
    // purchases.
    ticker.advance(250);
    EXPECT_EQ(popupsClosed, 3);
    EXPECT_TRUE(billing.fulfilments().empty());
}

TEST_F(AmazonPaymentHandlerTest, EachStoreSellsOnlyTheItemsWithItsOwnId) {
    startSelling();
    EXPECT_EQ(buy("premium360"), std::vector<std::string>{"OK premium360"}) << "an Amazon-only item";
    bool called = false;
    // An item without an Amazon id is refused with a log line. The callback stays silent and the
    // store sees no purchase, as the list below confirms.
    p2().purchaseItem("premium750", [&](const rt::Value&) { called = true; });  // Google Play only
    settle();
    EXPECT_FALSE(called);
    EXPECT_TRUE(logged("Could not purchase premium750 item does not exist"));
    EXPECT_EQ(billing.purchases(), std::vector<std::string>{"qlm.amazon.roses.360"});
}

// A receipt whose verification got no answer with data stays unfulfilled; the next start verifies it
// and hands it to the player-state manager's redemption, which credits it once.
class AmazonPaymentHandlerLostTest : public AmazonPaymentHandlerTest,
                                     public ::testing::WithParamInterface<qlmtest::VerificationFault> {};

TEST_P(AmazonPaymentHandlerLostTest, TheReceiptIsVerifiedAtTheNextStartAndCreditedOnce) {
    startSelling();
    // The parameter carries the control request that makes the server spoil the verification
    // answer.
    ASSERT_TRUE(request("POST", GetParam().path, GetParam().body).ok());
    std::vector<std::string> got;
    p2().purchaseItem(PACK, [&](const rt::Value& outcome) { got.push_back(read(outcome)); });
    // Drives the retries until the caller hears; with this fault the outcome is "absent".
    retriesUntil([&] { return !got.empty(); });
    EXPECT_EQ(got, std::vector<std::string>{"absent"}) << "its caller hears once";
    EXPECT_TRUE(billing.fulfilments().empty()) << "kept for a later verification";
    EXPECT_EQ(unfulfilled(), 1u);

    // Lifted before the next start, whose verification has to succeed.
    ASSERT_TRUE(request("DELETE", "/control/faults").ok());
    newClient();  // the next start signs in again
    std::optional<std::string> signedIn;
    // The same device signs in, so the receipt is verified for the account that paid.
    p2().loginEmailAndDevice(DEVICE, DEVICE,
                             [&](const auto& errors) { signedIn = errors ? "errors" : "ok"; });
    ASSERT_EQ(await(signedIn, "login"), "ok");
    // The empty deleter makes this a non-owning pointer. It is taken again after newClient(), so
    // that the new handler talks to the current platform client.
    client = std::shared_ptr<halcyra::platform::PlatformClient>(p2().platform(), [](auto*) {});
    startSelling();
    // Waits for both conditions: the recovered purchase has been handed over and no verification
    // is still open.
    ASSERT_TRUE(pump([&] { return recovered.size() == 1 && handler->pendingVerifications() == 0; }));
    settle();
    EXPECT_EQ(recovered.at(0).get("item").toString(), PACK);
    EXPECT_EQ(fulfilments(), std::vector<std::string>{"FULFILLED"});
    EXPECT_EQ(unfulfilled(), 0u);
    EXPECT_EQ(redeem(recovered.at(0).get("token").toString()), "NONE premium30x1");
    // The purchase is delivered through recovered this time, so the first caller's count must not
    // move.
    EXPECT_EQ(got.size(), 1u) << "the first caller is not called again";
}

INSTANTIATE_TEST_SUITE_P(Answers, AmazonPaymentHandlerLostTest,
                         ::testing::ValuesIn(qlmtest::verificationFaults("verifyAmazonPurchase")),
                         [](const auto& info) { return info.param.name; });

TEST_F(AmazonPaymentHandlerTest, AReplacedHandlerHearsNoStoreAnswer) {
    startSelling();
    // This copy keeps the replaced handler alive, so its pending count can be read afterwards.
    auto old = handler;
    std::vector<std::string> oldGot;
    p2().purchaseItem(PACK, [&](const rt::Value& outcome) { oldGot.push_back(read(outcome)); });
    startSelling();  // a re-login installs a fresh handler while the store is still answering
    settle();
    EXPECT_EQ(oldGot, std::vector<std::string>{"absent"}) << "the old purchase's caller stops waiting once";
    EXPECT_EQ(old->pendingVerifications(), 0u);
    // The paid receipt stays unfulfilled until a later handler verifies it, once.
    if (recovered.empty()) startSelling();
    ASSERT_TRUE(pump([&] { return recovered.size() == 1; }));
    settle();
    // pump() stops at the first recovered purchase; the settle() after it gives a duplicate time
    // to show up.
    EXPECT_EQ(recovered.size(), 1u);
    EXPECT_EQ(fulfilments(), std::vector<std::string>{"FULFILLED"});
    EXPECT_EQ(oldGot.size(), 1u);
}

}  // namespace

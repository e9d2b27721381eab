/*
 * Runs purchases through a payment handler that logs the call and answers within it, handing over
 * an outcome that holds an order but a nullish result. The lambdas collect outcomes in a vector,
 * so its size shows that both answers came before purchaseItem returned.
 */
#include "com/halcyra/platform/payments/FakePaymentHandler.h"

#include <gtest/gtest.h>

#include "support/FreshState.h"

namespace {

using halcyra::platform::FakePaymentHandler;

class FakePaymentHandlerTest : public qlmtest::FreshState {};

TEST_F(FakePaymentHandlerTest, APurchaseIsLoggedAndAnsweredAtOnceWithItsOrderAndNoResult) {
    FakePaymentHandler handler;
    std::vector<rt::Value> got;
    handler.purchaseItem(
        "premium30", [&](const rt::Value& outcome) { got.push_back(outcome); }, "sale");
    handler.purchaseItem("premium5", [&](const rt::Value& outcome) { got.push_back(outcome); });
    // ASSERT rather than EXPECT, because the checks below index got[0] and got[1].
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].get("result").isNullish()) << "callers treat it as failed";
    EXPECT_EQ(got[0].get("order").get("item").toString(), "premium30");
    EXPECT_EQ(got[0].get("order").get("metadata").toString(), "sale");
    EXPECT_TRUE(got[1].get("order").get("metadata").isNullish());
    EXPECT_FALSE(got[0].get("order").get("txn").toString().empty());
    EXPECT_NE(got[0].get("order").get("txn").toString(), got[1].get("order").get("txn").toString());
    EXPECT_TRUE(tracedLine("[FakePaymentHandler] purchaseItem(premium30,...,data='sale')."));
    EXPECT_TRUE(tracedLine("[FakePaymentHandler] purchaseItem(premium5,...,data='null')."));
}

TEST_F(FakePaymentHandlerTest, APurchaseWithoutCallbackOnlyLogs) {
    FakePaymentHandler handler;
    // With no callback the handler must skip the answer and still log; the omitted third argument
    // shows up as data='null'.
    handler.purchaseItem("premium30", nullptr);
    EXPECT_TRUE(tracedLine("[FakePaymentHandler] purchaseItem(premium30,...,data='null')."));
}

}  // namespace

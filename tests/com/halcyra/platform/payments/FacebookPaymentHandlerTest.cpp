/*
 * Follows a Facebook purchase from order to callback with a scripted page and transport.
 * purchaseItem() sends the order to the page; the payment result comes back through the poll of
 * checkPurchaseComplete or directly through onPaymentResult(). A completed payment is verified
 * over the transport before the caller's callback runs, and any failure calls back without a
 * result. The transaction id in the order ties a result to its purchase, so tests read it with
 * orderSent() before they make up a result.
 */
#include "com/halcyra/platform/payments/FacebookPaymentHandler.h"

#include <gtest/gtest.h>

#include "runtime/io/Json.h"
#include "runtime/remoting/ScriptedTransport.h"
#include "support/FreshState.h"
#include "support/ScriptedPage.h"

namespace {

using halcyra::platform::FacebookPaymentHandler;
using halcyra::platform::PlatformClient;

// A text that is easy to find: it has to arrive at the verification call unchanged and must not
// turn up in the trace.
constexpr const char* SIGNED = "SIGNED-REQUEST-SECRET";

class FacebookPaymentHandlerTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        build();
    }
    // A fresh page, client and handler.
    void build() {
        // The handler goes before the client it was given, and the client before the page it
        // points to is overwritten. Assigning a new page also clears its recorded calls, scripted
        // answers and failures, which the case table relies on.
        handler.reset();
        client.reset();
        page = qlmtest::ScriptedPage();
        clearTrace();
        client = std::make_shared<PlatformClient>(http, &ticker, &page);
        client->connect(
            rt::Value::object({{"platform_host", "127.0.0.1:9"}, {"pl_appId", "25"}, {"environment", 1}}));
        transport = std::make_shared<rt::ScriptedTransport>();
        client->setTransport(transport);
        // The default for all verifications until a case scripts something else for the same
        // operation.
        transport->script("verifyFacebookPurchase",
                          rt::ScriptedTransport::result(rt::Value::object(
                              {{"errors", rt::Value::array({})},
                               {"data", rt::Value::object({{"result", "OK"}, {"token", "TOKEN-SECRET"}})}})));
        handler = std::make_shared<FacebookPaymentHandler>(client, &ticker);
    }
    // Moves the poll and the transport on by this many milliseconds, in 250 ms steps.
    void pass(int ms) {
        // The ticker moves first, so a verification sent by a poll can be answered in the same
        // step. A time that is no multiple of 250 is rounded up: 300 gives two steps.
        for (int t = 0; t < ms; t += 250) {
            ticker.advance(250);
            transport->advance(0);
        }
    }
    rt::Value orderSent() {
        // Recorded calls have the form name|JSON, and the part after the bar is parsed. The first
        // order since build() is returned, or an empty value if the page was sent none.
        for (auto& c : page.calls)
            if (c.rfind("purchaseItemFacebook|", 0) == 0)
                return rt::Json::parseValue(c.substr(std::string("purchaseItemFacebook|").size()));
        return rt::Value();
    }
    rt::Value result(const std::string& txn, const std::string& status) {
        return rt::Value::object({{"request_id", txn}, {"status", status}, {"signed_request", SIGNED}});
    }
    std::string read(const rt::Value& outcome) {
        // Tells a callback without a result, read as "absent", from one whose verification gave an
        // answer such as "OK".
        const rt::Value& r = outcome.get("result");
        return r.isNullish() ? "absent" : r.get("result").toString();
    }
    bool logged(const std::string& text) const {
        for (auto& line : traced())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

public:  // the cases' scripts reach them
    // The scripts get the fixture as a reference to this base class. C++ doesn't let the derived
    // test class reach protected members through such a reference, so these have to be public.
    rt::HttpClient http;
    tarnwick::core::ManualFrameTicker ticker;
    qlmtest::ScriptedPage page;
    std::shared_ptr<PlatformClient> client;
    std::shared_ptr<rt::ScriptedTransport> transport;
    std::shared_ptr<FacebookPaymentHandler> handler;
};

TEST_F(FacebookPaymentHandlerTest, ACompletedPaymentFoundByThePollIsVerifiedAndCalledBackOnce) {
    std::vector<rt::Value> got;
    handler->purchaseItem(
        "premium30", [&](const rt::Value& o) { got.push_back(o); }, "sale");
    rt::Value order = orderSent();
    ASSERT_TRUE(order.isObject());
    EXPECT_EQ(order.get("item").toString(), "premium30");
    EXPECT_EQ(order.get("product").toString(), client->baseUrl() + "og/premium30.html");
    EXPECT_EQ(order.get("metadata").toString(), "sale");
    std::string txn = order.get("txn").toString();
    page.answers["checkPurchaseComplete"] = rt::Value("");
    // Four steps of 250 ms, hence the four polls expected.
    pass(1000);
    EXPECT_EQ(page.count("checkPurchaseComplete"), 4u) << "polled every 250 ms";
    // The poll is given the result as JSON text, while the direct callback in the next test gets
    // an object.
    page.answers["checkPurchaseComplete"] = rt::Value(rt::Json::stringifyValue(result(txn, "completed")));
    pass(250);
    pass(250);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(read(got[0]), "OK");
    EXPECT_EQ(got[0].get("order").get("txn").toString(), txn);
    ASSERT_FALSE(transport->calls().empty());
    EXPECT_EQ(transport->calls().back().operation, "verifyFacebookPurchase");
    EXPECT_EQ(transport->calls().back().arguments.at(0).toString(), SIGNED);
    EXPECT_EQ(transport->calls().back().arguments.at(1).toString(), "25");
    EXPECT_FALSE(handler->polling()) << "a result stops the poll";
    // Taken after the result was handled; another 1000 ms must leave the count as it is.
    size_t polls = page.count("checkPurchaseComplete");
    pass(1000);
    EXPECT_EQ(page.count("checkPurchaseComplete"), polls);
    EXPECT_FALSE(logged(SIGNED));
    EXPECT_FALSE(logged("TOKEN-SECRET"));
}

TEST_F(FacebookPaymentHandlerTest, AResultThatComesTwiceIsHandledOnceAndTheSecondLogged) {
    int called = 0;
    handler->purchaseItem("premium30", [&](const rt::Value&) { ++called; });
    std::string txn = orderSent().get("txn").toString();
    ASSERT_TRUE(page.invoke("purchaseResultFacebook", result(txn, "completed")));
    page.answers["checkPurchaseComplete"] = result(txn, "completed");
    // The same payment is reported again before the transport has been advanced. The order is
    // matched by its transaction id and can be used up once, so the repeat ends in the log line
    // and not in a second callback.
    handler->onPaymentResult(result(txn, "completed"));
    pass(500);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(logged("[FacebookPaymentHandler : Error] Unable to find order data for txn '" + txn + "'."));
    EXPECT_FALSE(logged(SIGNED));
}

// Every way a web purchase can fail calls its callback once, without a result.
TEST_F(FacebookPaymentHandlerTest, EachFailureCallsBackOnceWithoutResult) {
    struct Case {
        const char* name;
        std::function<void(FacebookPaymentHandlerTest&)> script;
        const char* status;  // the page's result, none: no result comes
        const char* logLine;
    };
    const Case cases[] = {
        {"the page refuses the order", [](auto& t) { t.page.failing.insert("purchaseItemFacebook"); },
         nullptr, "Facebook purchase could not start"},
        {"the payment is not completed", [](auto&) {}, "failed", "Facebook purchase failed."},
        {"the verification fails for good",
         [](auto& t) {
             t.transport->script("verifyFacebookPurchase", rt::ScriptedTransport::fault(rt::Fault::transport(
                                                               rt::Fault::CHANNEL_CALL_FAILED, "x")));
         },
         "completed", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        // Has to come after build(), which would wipe what the script sets on the page and the
        // transport, and before the purchase that is meant to fail.
        c.script(*this);
        std::vector<std::string> got;
        handler->purchaseItem("premium30", [&](const rt::Value& o) { got.push_back(read(o)); });
        // With no status the page has refused the order, so there is no payment to report and
        // purchaseItem() itself has to end the purchase.
        if (c.status) handler->onPaymentResult(result(orderSent().get("txn").toString(), c.status));
        // Twelve steps leave time for the verification's retries and for a wrong second callback
        // to show itself.
        pass(3000);
        EXPECT_EQ(got, std::vector<std::string>{"absent"});
        // A failed purchase must not leave its order behind, or a late result could still be
        // matched to it.
        EXPECT_EQ(handler->openOrders(), 0u);
        if (*c.logLine) {
            EXPECT_TRUE(logged(c.logLine));
        }
        EXPECT_FALSE(logged(SIGNED));
    }
}

}  // namespace

/*
 * Takes the TrialPay handler through listing, launch, redemption and close, with a scripted page
 * and a scripted transport in place of the browser and the server. The handler calls out to the
 * page by function name, and page.invoke() plays the page calling back. A completed offer leads to
 * a redeemTrialPay call on the transport, whose scripted answer comes back as a PROMO_RESULT
 * event. The page has to be connected before registered() is called, because the handler is
 * created against the client that P2 holds at that moment.
 */
#include "com/halcyra/platform/offers/TrialPayOfferHandler.h"

#include <gtest/gtest.h>

#include "com/halcyra/platform/Events/OfferEvent.h"
#include "com/halcyra/platform/P2.h"
#include "com/halcyra/platform/offers/OfferHandlerClasses.h"
#include "runtime/remoting/ScriptedTransport.h"
#include "support/FreshState.h"
#include "support/ScriptedPage.h"

namespace {

using halcyra::platform::OfferEvent;
using halcyra::platform::OfferHandlerClasses;
using halcyra::platform::P2;
using halcyra::platform::PlatformClient;
using halcyra::platform::TrialPayOfferHandler;

class TrialPayOfferHandlerTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        // The handlers the table builds run their timers on the current ticker.
        tarnwick::core::FrameTicker::setCurrent(clock);
        connect(&page);
    }
    // Replaces P2's client with a new one on its own scripted transport, so a test can call it
    // again to change the page. With null the client has no page bridge.
    void connect(halcyra::platform::PageBridge* withPage) {
        auto client = std::make_shared<PlatformClient>(http, clock.get(), withPage);
        client->connect(
            rt::Value::object({{"platform_host", "127.0.0.1:9"}, {"pl_appId", "25"}, {"environment", 1}}));
        transport = std::make_shared<rt::ScriptedTransport>();
        client->setTransport(transport);
        P2::instance().setClient(client);
    }
    // The providers' answer with one TrialPay provider, registered as the facade does.
    std::shared_ptr<TrialPayOfferHandler> registered() {
        // The weight is fractional on purpose: 2.7 has to read back as 2, cut off and not rounded
        // to 3.
        rt::Value provider = rt::Value::object(
            {{"name", "TrialPay"}, {"offerHandlerName", "TrialPayOfferHandler"}, {"weight", 2.7}});
        OfferHandlerClasses::createOfferHandlers(
            P2::instance().offerManager(),
            rt::Value::object({{"errors", rt::Value::array({})}, {"data", rt::Value::array({provider})}}));
        // Null when the provider was skipped or the handler is of another class, so callers check
        // it before use.
        return std::dynamic_pointer_cast<TrialPayOfferHandler>(
            P2::instance().offerManager().getOfferHandler("TrialPay"));
    }
    // The cast needs events that really are OfferEvents, so pass just offer types. The manager
    // passes handler results on, so recording the same type on both the handler and the manager
    // would give two lines for one event.
    void record(rt::EventDispatcher& on, std::initializer_list<std::string_view> types) {
        for (auto type : types)
            subs += on.addEventListener(type, [this](rt::Event& e) {
                auto& ev = static_cast<OfferEvent&>(e);
                std::string line = e.type().substr(std::string("PLATFORM.").size());
                if (e.type() == OfferEvent::PROMO_RESULT) line += " " + ev.obj().get("result").toString();
                // Metadata is shown in brackets and left out when absent or empty: "promoLaunched
                // [Energy]" against a plain "promoLoaded".
                if (ev.metadata() && !ev.metadata()->empty()) line += " [" + *ev.metadata() + "]";
                events.push_back(line);
            });
    }

    rt::HttpClient http;
    std::shared_ptr<tarnwick::core::ManualFrameTicker> clock =
        std::make_shared<tarnwick::core::ManualFrameTicker>();
    // Another name for the ticker that clock shares with the frame ticker's current setting. It is
    // bound from *clock, so clock has to stay declared above it.
    tarnwick::core::ManualFrameTicker& ticker = *clock;
    qlmtest::ScriptedPage page;
    std::shared_ptr<rt::ScriptedTransport> transport;
    std::vector<std::string> events;
    rt::SubscriptionBag subs;
};

TEST_F(TrialPayOfferHandlerTest, WithoutAPageTheProviderIsSkipped) {
    // Takes the page away again before the provider is registered; creating the handler then fails
    // and the failure is traced, not thrown at the caller.
    connect(nullptr);
    EXPECT_EQ(registered(), nullptr);
    EXPECT_TRUE(
        tracedLine("PlatformImpl:createOfferHandlers() -DEBUG- Error when getting class definition or "
                   "creating new offer handler "
                   "class. Skipping..."));
}

TEST_F(TrialPayOfferHandlerTest, OffersAreListedLaunchedASecondLaterRedeemedAndClosed) {
    auto handler = registered();
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler->weight(), 2) << "a whole number";
    EXPECT_EQ(page.count("initializeTrialPay"), 1u) << "the first pass asks the page";
    // Listening starts after registered(), so events sent during the first pass don't appear in
    // the list.
    record(*handler, {OfferEvent::PROMO_LOADED, OfferEvent::PROMO_LOAD_FAILED, OfferEvent::PROMO_RESULT});
    record(P2::instance().offerManager(), {OfferEvent::PROMO_LAUNCHED, OfferEvent::PROMO_CLOSED});

    // An empty list counts as a failed load, and a later list with offers still makes the handler
    // ready. The page may therefore report more than once.
    page.invoke("cbTrialPayAvailablity", rt::Value::array({}));
    EXPECT_FALSE(handler->isPromoReady());
    page.invoke("cbTrialPayAvailablity", rt::Value::array({rt::Value("offer-a"), rt::Value("offer-b")}));
    EXPECT_TRUE(handler->isPromoReady());
    EXPECT_EQ(events, (std::vector<std::string>{"promoLoadFailed", "promoLoaded"}));

    events.clear();
    // The impression is recorded at once, but the ad waits for a full second: nothing is shown
    // after 500 ms and one ad after 1000.
    handler->launchPromo("Energy");
    EXPECT_EQ(page.count("recordImpresionTrialPay"), 1u);
    ticker.advance(500);
    EXPECT_EQ(page.count("displayAdTrialPay"), 0u);
    ticker.advance(500);
    EXPECT_EQ(page.count("displayAdTrialPay"), 1u);
    EXPECT_TRUE(handler->isShowing());

    // Scripted for one call, so the second completion further down can be given a different
    // answer.
    transport->scriptOnce("redeemTrialPay",
                          rt::ScriptedTransport::result(rt::Value::object(
                              {{"errors", rt::Value::array({})},
                               {"data", rt::Value::object({{"result", "OK"}, {"token", "TOKEN-SECRET"}})}})));
    page.invoke("cbTrialPayComplete", rt::Value::object({{"offer", "offer-a"}}));
    transport->advance(0);
    ASSERT_FALSE(transport->calls().empty());
    EXPECT_EQ(transport->calls().back().operation, "redeemTrialPay");
    // The metadata given to launchPromo() travels on as the first argument of the redemption.
    EXPECT_EQ(transport->calls().back().arguments.at(0).toString(), "Energy");
    // An answer with an entry in errors and null data has to come out as FAILED, even though the
    // call itself succeeded.
    transport->scriptOnce(
        "redeemTrialPay",
        rt::ScriptedTransport::result(rt::Value::object(
            {{"errors", rt::Value::array({rt::Value::object({{"error", "OFFER_NOT_VALID"}})})},
             {"data", rt::Value::null()}})));
    page.invoke("cbTrialPayComplete", rt::Value::object({{"offer", "offer-b"}}));
    transport->advance(0);
    // The handler still counts as showing after two completed offers; it is the close that ends
    // it. Both results carry the launch's metadata, as does the close event.
    page.invoke("cbTrialPayClose", rt::Value());
    EXPECT_FALSE(handler->isShowing());
    EXPECT_EQ(events, (std::vector<std::string>{"promoLaunched [Energy]", "promoResult OK [Energy]",
                                                "promoResult FAILED [Energy]", "promoClosed [Energy]"}));
    EXPECT_EQ(page.count("initializeTrialPay"), 2u) << "a close asks the page again";
    for (auto& line : traced()) EXPECT_EQ(line.find("TOKEN-SECRET"), std::string::npos) << line;
}

TEST_F(TrialPayOfferHandlerTest, ARedemptionThatFailsForGoodGivesFailed) {
    auto handler = registered();
    ASSERT_TRUE(handler);
    record(*handler, {OfferEvent::PROMO_RESULT});
    // Scripted for all calls and not for one, so the retries meet the same fault.
    transport->script("redeemTrialPay", rt::ScriptedTransport::fault(
                                            rt::Fault::transport(rt::Fault::CHANNEL_CALL_FAILED, "closed")));
    page.invoke("cbTrialPayComplete", rt::Value::object({}));
    // Delivers the waiting answer, then moves the ticker on for the next retry, 3000 ms in all.
    // Nothing was launched here, so the one expected line has no metadata in brackets.
    for (int i = 0; i < 6; ++i) {
        transport->advance(0);
        ticker.advance(500);
    }
    EXPECT_EQ(events, std::vector<std::string>{"promoResult FAILED"});
}

}  // namespace

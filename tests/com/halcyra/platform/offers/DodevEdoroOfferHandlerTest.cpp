#include "com/halcyra/platform/offers/DodevEdoroOfferHandler.h"

#include <gtest/gtest.h>

#include "com/halcyra/platform/Events/OfferEvent.h"
#include "com/halcyra/platform/offers/OfferHandlerClasses.h"
#include "qlm/StorePurchaseFixture.h"
#include "runtime/services/LocalPartnerOffers.h"
#include "runtime/services/ServerPurchaseSigner.h"

namespace {

using halcyra::platform::DodevEdoroOfferHandler;
using halcyra::platform::OfferEvent;
using halcyra::platform::OfferHandlerClasses;
using rt::LocalPartnerOffers;

// The partner stand-in on the local server, the provider list the platform would give, and the game
// root's offer listeners: a granted reward redeemed on the game server, a new fetch pass on a close.
class DodevEdoroOfferHandlerTest : public qlmtest::StorePurchaseFixture {
protected:
    void SetUp() override {
        StorePurchaseFixture::SetUp();
        // A fatal failure in the base SetUp() returns from that function alone, so it has to be
        // asked for here before http and the host are used.
        if (HasFatalFailure()) return;
        backend = std::make_unique<rt::ServerPurchaseSigner>(*http, "http://" + host());
        DodevEdoroOfferHandler::setPartnerFactory([this] {
            auto offers = std::make_unique<LocalPartnerOffers>(store);
            backend->attach(*offers);
            partner = offers.get();
            return offers;
        });
        auto& manager = p2().offerManager();
        for (auto type : {OfferEvent::PROMO_LAUNCHED, OfferEvent::PROMO_CLOSED, OfferEvent::PROMO_RESULT,
                          OfferEvent::PROMOS_AVAILABLE, OfferEvent::NO_PROMOS_AVAILABLE})
            subs += manager.addEventListener(type,
                                             [this](rt::Event& e) { onOffer(static_cast<OfferEvent&>(e)); });
    }
    void TearDown() override {
        // Listeners go first, then the signer, which was built on *http and so has to be gone
        // before the base fixture takes its own parts down.
        subs.clear();
        backend.reset();
        PlatformServerFixture::TearDown();
    }
    void onOffer(OfferEvent& e) {
        std::string type = e.type().substr(std::string("PLATFORM.").size());
        if (e.type() == OfferEvent::PROMO_RESULT) {
            // The result sits under data when the redemption gave an answer and directly on the
            // object when there is no data. An OK becomes "promoResult OK" and its token is kept
            // for the test to redeem.
            const rt::Value& data = e.obj().get("data");
            std::string result =
                data.isNullish() ? e.obj().get("result").toString() : data.get("result").toString();
            type += " " + result;
            if (result == "OK") tokens.push_back(data.get("token").toString());
        }
        events.push_back(type);
        // Starts after the close has been recorded, so whatever the new pass announces at once
        // comes behind promoClosed in events.
        if (e.type() == OfferEvent::PROMO_CLOSED) p2().offerManager().getPromos();
    }
    // Registers the platform's provider as the facade does after a login, and runs the first pass.
    void providers() {
        rt::Value provider = rt::Value::object({{"name", "DodevEdoro"},
                                                {"offerHandlerName", "DodevEdoroOfferHandler"},
                                                {"partnerName", "wildtangent"},
                                                {"siteName", "quillmere"},
                                                {"gameName", "Quillmere"},
                                                {"weight", 2.5}});
        OfferHandlerClasses::createOfferHandlers(
            p2().offerManager(),
            rt::Value::object({{"errors", rt::Value::array({})}, {"data", rt::Value::array({provider})}}));
        handler = std::dynamic_pointer_cast<DodevEdoroOfferHandler>(
            p2().offerManager().getOfferHandler("DodevEdoro"));
        ASSERT_TRUE(handler);
        ASSERT_TRUE(partner);
        // Long enough for the partner to become ready and then answer the first request, so the
        // first pass is over when providers() returns.
        partnerTime(LocalPartnerOffers::READY_DELAY_MS + LocalPartnerOffers::ANSWER_DELAY_MS);
    }
    // Until nothing is under way on the network (the partner's own timed calls may wait).
    void settleNetwork() {
        // Asks for three idle rounds in a row, because an answer may set off another request and
        // one idle round proves little. A pending request puts quiet back to 0, and 2000 rounds
        // are the limit, so a stuck request can't hang the test. Advancing by 0 gives both clocks
        // a turn without moving their time.
        for (int quiet = 0, i = 0; quiet < 3 && i < 2000; ++i) {
            http->wait(2);
            http->poll();
            store.advance(0);
            ticker.advance(0);
            quiet = http->pending() == 0 ? quiet + 1 : 0;
        }
    }
    // Moves the partner's clock on, letting the network answer on the way.
    void partnerTime(double ms) {
        // Time moves in whole steps of 50, so 120 would become 150. Settling after each step lets
        // the network answer before the partner's next timed call is due.
        for (double t = 0; t < ms; t += 50) {
            store.advance(50);
            settleNetwork();
        }
    }
    // Launches the best promotion and lets it play to its close, the platform's retries included.
    void watch() {
        p2().offerManager().showBestCurrentPromo("Energy");
        partnerTime(LocalPartnerOffers::SHOW_MS);
        // Eight steps of 500 move the ticker on by 4000 ms for the retry delays. The network
        // settles before each step, so a failed send has been noticed before the wait for the next
        // one is moved on. The partner's clock stands still meanwhile.
        for (int i = 0; i < 8; ++i) {
            settleNetwork();
            ticker.advance(500);
        }
        settleNetwork();
    }
    // Lists the handler's promotions in order, a used one as "promo_0 bad" and a usable one by its
    // bare name.
    std::vector<std::string> badness() const {
        std::vector<std::string> out;
        for (auto& p : handler->promos())
            out.push_back(p.get("promoName").toString() + (p.get("bad").asBool() ? " bad" : ""));
        return out;
    }

    std::unique_ptr<rt::ServerPurchaseSigner> backend;
    LocalPartnerOffers* partner = nullptr;
    std::shared_ptr<DodevEdoroOfferHandler> handler;
    std::vector<std::string> events;
    std::vector<std::string> tokens;
    rt::SubscriptionBag subs;
};

TEST_F(DodevEdoroOfferHandlerTest, AWatchedPromotionIsRedeemedOnceThenClosedAndANewOneAsked) {
    providers();
    EXPECT_EQ(handler->weight(), 2.5);
    EXPECT_EQ(partner->userId(), *p2().userId()) << "the partner knows the player";
    EXPECT_EQ(events, std::vector<std::string>{"promosAvailable"});
    EXPECT_TRUE(p2().offerManager().isOfferAvailable());
    // Drops the first pass's announcement, so the three events compared below start with the
    // launch.
    events.clear();
    watch();
    EXPECT_EQ(partner->launches(), std::vector<std::string>{"promo_0"});
    // At least three and not exactly three, since the close starts a new pass that may add its own
    // announcement. The check is fatal because begin() + 3 needs that many entries.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 3),
              (std::vector<std::string>{"promoLaunched", "promoResult OK", "promoClosed"}));
    EXPECT_EQ(badness(), (std::vector<std::string>{"promo_0 bad", "promo_1"})) << "the next pass asks again";
    ASSERT_EQ(partner->redemptions().size(), 1u);
    EXPECT_FALSE(partner->redemptions()[0].get("vexCode").isNullish()) << "the partner hears of the code";
    ASSERT_EQ(tokens.size(), 1u);
    // The same token is redeemed twice: the first time credits the reward, the second is refused,
    // so one watched promotion is worth one credit.
    EXPECT_EQ(redeem(tokens[0]), "NONE Energy10x1") << "the ink reward";
    EXPECT_EQ(redeem(tokens[0]), "TOKEN_NOT_VALID");
    EXPECT_FALSE(logged(tokens[0]));
    EXPECT_FALSE(logged(partner->redemptions()[0].get("vexCode").toString())) << "no code in the log";
}

TEST_F(DodevEdoroOfferHandlerTest, ARedemptionAnswerLostOnceIsRetriedToOneCredit) {
    providers();
    // The server loses the answer to the first redemption call. The client then sends it again,
    // which makes two calls, and still just one token must come out.
    ASSERT_TRUE(request("POST", "/control/faults", "redeemVEXCode=lose*1").ok());
    events.clear();
    watch();
    EXPECT_EQ(serverCalls("redeemVEXCode"), 2);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(redeem(tokens[0]), "NONE Energy10x1");
    EXPECT_EQ(redeem(tokens[0]), "TOKEN_NOT_VALID");
}

TEST_F(DodevEdoroOfferHandlerTest, ARedemptionThatFailsForGoodGivesFailedAndThePartnerIsTold) {
    providers();
    // Without a count the fault stays in force, so the retries fail as well: one first send and
    // three more give the four calls expected below.
    ASSERT_TRUE(request("POST", "/control/faults", "redeemVEXCode=close").ok());
    events.clear();
    watch();
    EXPECT_EQ(serverCalls("redeemVEXCode"), 4) << "sent with the client's retries";
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 3),
              (std::vector<std::string>{"promoLaunched", "promoResult FAILED", "promoClosed"}));
    // The partner gets its record even when no code could be had; the missing vexCode is what
    // tells it of the failure.
    ASSERT_EQ(partner->redemptions().size(), 1u);
    EXPECT_TRUE(partner->redemptions()[0].get("vexCode").isNullish()) << "an empty record";
    EXPECT_TRUE(tokens.empty());
}

TEST_F(DodevEdoroOfferHandlerTest, AnAvailablePromotionIsReusedAndOneClosedEarlyStaysUsable) {
    providers();
    // A close for this reason brings no result event and no redemption call. The promotion isn't
    // marked bad, so the pass that the close starts finds it still available and announces it
    // without asking the partner for another.
    partner->setNextCloseReason("user_closed");
    events.clear();
    watch();
    EXPECT_EQ(events, (std::vector<std::string>{"promoLaunched", "promoClosed", "promosAvailable"}));
    EXPECT_EQ(badness(), std::vector<std::string>{"promo_0"}) << "reused by the pass, not asked again";
    EXPECT_TRUE(handler->isPromoReady());
    EXPECT_TRUE(partner->redemptions().empty());
    EXPECT_EQ(serverCalls("redeemVEXCode"), 0);
}

TEST_F(DodevEdoroOfferHandlerTest, APartnerThatDoesNotAnswerOrFailedToLoadGivesLoadFailed) {
    struct Case {
        const char* name;
        bool failToLoad;
        bool calledTrue;
    };
    // The two ways to fail differ in time. A silent partner gives true from callForPromo() and the
    // failure comes from the handler's own timeout; one that failed to load gives false, and the
    // failure event is already out when the call returns.
    for (const Case& c :
         {Case{"no answer within 5 s", false, true}, Case{"the partner failed to load", true, false}}) {
        SCOPED_TRACE(c.name);
        // Made without a provider, which is why its name is "default" below. The partner's clock
        // isn't moved in this test, so no answer can arrive ahead of the timeout.
        auto h = std::make_shared<DodevEdoroOfferHandler>(std::nullopt, &ticker);  // never attached
        partner->setFailToLoad(c.failToLoad);
        std::vector<std::string> seen;
        auto loaded =
            h->addEventListener(OfferEvent::PROMO_LOADED, [&](rt::Event&) { seen.push_back("loaded"); });
        auto failed =
            h->addEventListener(OfferEvent::PROMO_LOAD_FAILED, [&](rt::Event&) { seen.push_back("failed"); });
        EXPECT_EQ(h->callForPromo(), c.calledTrue);
        if (!c.failToLoad) {
            // Stops one short of the limit to show that nothing is reported early; the single step
            // after it reaches the limit exactly.
            ticker.advance(DodevEdoroOfferHandler::PROMO_FETCH_TIMEOUT - 1);
            EXPECT_TRUE(seen.empty());
            ticker.advance(1);
        }
        EXPECT_EQ(seen, std::vector<std::string>{"failed"});
        EXPECT_EQ(h->name(), "default");
        EXPECT_FALSE(h->isPromoReady());
    }
}

}  // namespace

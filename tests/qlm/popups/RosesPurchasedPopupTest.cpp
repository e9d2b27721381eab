/*
 * Checks what building a RosesPurchasedPopup does besides filling its texts: a success is tracked
 * as a charge and announced by one event on the root, while a failure leaves the tracker and the
 * root untouched. A recording tracker, added to the analytics singleton after the login, turns
 * each call into a line of text, so content and order are compared in one go. The first-purchase
 * test holds back the server's time until the popup has closed, then looks for the late writes to
 * the player model and the tracker.
 */
#include "qlm/popups/RosesPurchasedPopup.h"

#include "com/tarnwick/analytics/Analytics.h"
#include "qlm/popups/StoreContent.h"

using qlm::popups::RosesPurchasedPopup;

namespace {

// Tracked events and both kinds of property share one log, each line opening with its kind, so a
// comparison also fixes the order in which they were sent.
class RecordingTracker : public tarnwick::analytics::Tracker {
public:
    std::vector<std::string> log;
    void track(tarnwick::analytics::AnalyticsEvent& e, bool charge) override {
        log.push_back("track " + tarnwick::core::propToText(e["action"]) + " " +
                      tarnwick::core::propToText(e["label"]) + " " + tarnwick::core::propToText(e["cost"]) +
                      (charge ? " charge" : ""));
    }
    void setProperty(const tarnwick::core::Props& p) override {
        for (auto& [k, v] : p) log.push_back("property " + k + "=" + tarnwick::core::propToText(v));
    }
    void setUserProperty(const tarnwick::core::Props& p) override {
        for (auto& [k, v] : p) log.push_back("user " + k + "=" + tarnwick::core::propToText(v));
    }
};

// In milliseconds, like the ms field of rt::Date that the results are compared with.
constexpr double HOUR = 3'600'000;
constexpr double CREATED = 1'700'000'000'000;

class RosesPurchasedPopupTest : public qlmtest::StoreContent {
protected:
    void SetUp() override {
        StoreContent::SetUp();
        if (IsSkipped()) return;
        startLink();
        auto record = fixturePlayer();
        record.createdDate = rt::Date{CREATED};
        login(record);
        tracker = std::make_shared<RecordingTracker>();
        tarnwick::analytics::Analytics::instance().addTracker(tracker);
        // Forgets what the login itself sent, so the call counts in the tests belong to the popup.
        remote.sent.clear();
    }
    qlm::model::User& user() { return *qlm::model::UserManager::instance().user(); }

    std::shared_ptr<RecordingTracker> tracker;
};

TEST_F(RosesPurchasedPopupTest, ASuccessRecordsTheChargeAndAnnouncesIt) {
    user().firstPremiumPurchase = rt::Date{CREATED};  // not the first purchase
    RosesPurchasedPopup popup(30, true, 5);
    EXPECT_EQ(tracker->log, (std::vector<std::string>{"track Roses Purchased 30 5 charge",
                                                      "property Last Event=Roses Purchased"}));
    ASSERT_EQ(onRoot.size(), 1u);
    EXPECT_EQ(onRoot[0]->type(), "PURCHASE_EVENT");
    EXPECT_FALSE(onRoot[0]->bubbles());
    EXPECT_EQ(std::any_cast<rt::Value>(onRoot[0]->data()).get("cost").toNumber(), 5);
    EXPECT_EQ(remote.sentCount("getCurrentTime"), 0u) << "only on the first purchase";
    EXPECT_EQ(popup.titleTxt()->text(), "SUCCESS");
    EXPECT_EQ(popup.messageTxt()->text(), "SUCCESS_MSG");
    EXPECT_EQ(popup.priceTxt()->text(), "30");
}

TEST_F(RosesPurchasedPopupTest, AFailureRecordsNothing) {
    RosesPurchasedPopup popup(30, false, 5);
    EXPECT_TRUE(tracker->log.empty());
    EXPECT_TRUE(onRoot.empty());
    EXPECT_EQ(remote.sentCount("getCurrentTime"), 0u);
    EXPECT_EQ(popup.titleTxt()->text(), "FAILED");
    EXPECT_EQ(popup.messageTxt()->text(), "FAILED_MSG");
    // No text child, an empty one or a hidden one will all do: what matters is that no amount can
    // be read on a failure.
    EXPECT_TRUE(!popup.priceTxt() || popup.priceTxt()->text().empty() || !popup.priceTxt()->visible());
}

TEST_F(RosesPurchasedPopupTest, TheFirstPurchaseKeepsTheServerTimeAndTheDaysToConvert) {
    // Days are cut to whole ones, not rounded: 36 hours 10 minutes is about 1.5 days and gives 1,
    // 10 minutes gives 0, and the device clock's 50 hours is about 2.08 days and gives 2.
    struct Case {
        const char* name;
        std::optional<double> serverTime;  // none: the call fails
        const char* days;
    } cases[] = {
        {"36 hours and 10 minutes after creation", CREATED + 36 * HOUR + HOUR / 6, "1 days"},
        {"10 minutes after creation", CREATED + HOUR / 6, "0 days"},
        {"the time failed: the device's clock", std::nullopt, "2 days"},
    };
    // At 50 hours the device clock differs from both server times, so a row that used the wrong
    // clock would show another day count.
    RosesPurchasedPopup::deviceClock() = [] { return CREATED + 50 * HOUR; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user().firstPremiumPurchase.reset();
        tracker->log.clear();
        remote.sent.clear();
        {
            // The inner block drops the test's own reference, so the answer below must find its
            // way without the test keeping the popup alive.
            auto popup = std::make_shared<RosesPurchasedPopup>(5, true, 5);
            qlm::ui::QLMPopupManager::instance().showPopup(popup);
            seconds(0.5);
            popup->close();  // the answer comes after the popup has gone
            seconds(1);
        }
        ASSERT_EQ(remote.sentCount("getCurrentTime"), 1u);
        if (c.serverTime)
            remote.answer("getCurrentTime", rt::Value(rt::Date{*c.serverTime}));
        else
            remote.fail("getCurrentTime", qlmtest::FakeRemoteEndpoint::serverFault());
        settle();
        ASSERT_TRUE(user().firstPremiumPurchase.has_value());
        EXPECT_EQ(user().firstPremiumPurchase->ms, c.serverTime.value_or(CREATED + 50 * HOUR));
        // The charge lines were logged when the popup was built, so the conversion time, sent
        // after the answer, has to be the last entry.
        EXPECT_EQ(tracker->log.back(), std::string("user Time To Convert=") + c.days);
    }
}

}  // namespace

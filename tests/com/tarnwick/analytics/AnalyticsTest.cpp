#include "com/tarnwick/analytics/Analytics.h"

#include <gtest/gtest.h>

#include "com/tarnwick/analytics/GoogleTracker.h"
#include "com/tarnwick/analytics/MixPanelTracker.h"
#include "runtime/services/ProductAnalyticsClient.h"
#include "runtime/services/WebAnalyticsClient.h"
#include "support/FreshState.h"

namespace tarnwick::analytics {
namespace {

// "name=value" pairs joined by ",", in name order.
std::string describe(const core::Props& props) {
    std::string out;
    for (const auto& [name, value] : props) {
        if (!out.empty()) out += ",";
        out += name + "=" + core::propToText(value);
    }
    return out;
}

// Records every call it gets, after optionally scribbling on the event.
class RecordingTracker : public Tracker {
public:
    explicit RecordingTracker(std::string name, bool scribble = false)
        : _name(std::move(name)), _scribble(scribble) {}
    void track(AnalyticsEvent& e, bool purchase) override {
        calls.push_back(_name + " track {" + describe(e) + "}" + (purchase ? " purchase" : ""));
        if (_scribble) {
            e.erase("action");
            e["label"] = "changed";
        }
    }
    void setID(const std::string& id) override { calls.push_back(_name + " id " + id); }
    void setProperty(const core::Props& p) override {
        calls.push_back(_name + " prop {" + describe(p) + "}");
    }
    void setPermanentProperty(const core::Props& p) override {
        calls.push_back(_name + " permanent {" + describe(p) + "}");
    }
    void setUserProperty(const core::Props& p) override {
        calls.push_back(_name + " user {" + describe(p) + "}");
    }
    void incrementUserProperty(const core::Props& p) override {
        calls.push_back(_name + " increment {" + describe(p) + "}");
    }
    static inline std::vector<std::string> calls;

private:
    std::string _name;
    bool _scribble;
};

class AnalyticsTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        RecordingTracker::calls.clear();
    }
    Analytics& front() { return Analytics::instance(); }
};

TEST_F(AnalyticsTest, EveryCallReachesEachTrackerInOrder) {
    front().addTracker(std::make_shared<RecordingTracker>("a"));
    front().addTracker(std::make_shared<RecordingTracker>("b"));
    front().setUserID("77");
    front().track({{"category", "Game"}, {"action", "Used Energy"}});
    front().setProperty({{"Last Event", "Login"}});
    front().setPermanentProperty({{"Cohort", "A"}});
    front().setUserProperty({{"Number of Crowns", 3.0}});
    front().incrementUserProperty({{"Sessions Played", 1.0}});
    front().track({{"category", "Economy"}, {"action", "Roses Purchased"}}, true);
    EXPECT_EQ(RecordingTracker::calls, (std::vector<std::string>{
                                           "a id 77",
                                           "b id 77",
                                           "a track {action=Used Energy,category=Game}",
                                           "b track {action=Used Energy,category=Game}",
                                           "a prop {Last Event=Login}",
                                           "b prop {Last Event=Login}",
                                           "a permanent {Cohort=A}",
                                           "b permanent {Cohort=A}",
                                           "a user {Number of Crowns=3}",
                                           "b user {Number of Crowns=3}",
                                           "a increment {Sessions Played=1}",
                                           "b increment {Sessions Played=1}",
                                           "a track {action=Roses Purchased,category=Economy} purchase",
                                           "b track {action=Roses Purchased,category=Economy} purchase",
                                       }));
}

TEST_F(AnalyticsTest, NoTrackerChangesWhatTheNextOneOrTheCallerSees) {
    auto product = std::make_shared<rt::RecordingProductAnalytics>();
    front().addTracker(std::make_shared<RecordingTracker>("scribbler", true));
    front().addTracker(std::make_shared<MixPanelTracker>(product, "android", "token"));
    front().addTracker(std::make_shared<RecordingTracker>("after"));
    AnalyticsEvent event{{"category", "Game"}, {"action", "Hog Complete"}, {"label", "s1"}};
    front().track(event);
    EXPECT_EQ(RecordingTracker::calls.back(), "after track {action=Hog Complete,category=Game,label=s1}")
        << "the product tracker removes the action and the scribbler changes the label, each in its own copy";
    EXPECT_EQ(product->calls().back(), R"(track Hog Complete {"category":"Game","label":"s1"})");
    EXPECT_EQ(describe(event), "action=Hog Complete,category=Game,label=s1");
}

TEST_F(AnalyticsTest, BlackListedPlayerSendsNothingAfterTheCheck) {
    front().addTracker(std::make_shared<RecordingTracker>("a"));
    front().setBlacklist({"1001", "1002"});
    front().removeIfOnBlacklist("999");
    front().track({{"action", "kept"}});
    front().removeIfOnBlacklist("1002");
    EXPECT_EQ(front().numTrackers(), 0u);
    front().track({{"action", "dropped"}});
    front().setUserID("1002");
    EXPECT_EQ(RecordingTracker::calls, std::vector<std::string>{"a track {action=kept}"});
}

TEST_F(AnalyticsTest, TrackerThatClearsTheFrontMidCallDoesNotBreakTheFanOut) {
    struct Clearing : Tracker {
        void track(AnalyticsEvent&, bool) override { Analytics::instance().removeTrackers(); }
    };
    front().addTracker(std::make_shared<Clearing>());
    front().addTracker(std::make_shared<RecordingTracker>("b"));
    front().track({{"action", "x"}});
    EXPECT_EQ(RecordingTracker::calls, std::vector<std::string>{"b track {action=x}"});
    EXPECT_EQ(front().numTrackers(), 0u);
}

TEST_F(AnalyticsTest, WebTrackerSendsCategoryActionLabelAndValue) {
    struct Case {
        const char* name;
        AnalyticsEvent event;
        const char* sent;
    } cases[] = {
        {"no category goes under general", {{"action", "Login"}}, "event general|Login"},
        {"empty category too", {{"category", ""}, {"action", "Login"}}, "event general|Login"},
        {"label and value",
         {{"category", "Economy"}, {"action", "Item Purchased"}, {"label", "Lamp"}, {"value", 40.0}},
         "event Economy|Item Purchased|label=Lamp|value=40"},
        {"value without label sends an empty label",
         {{"category", "Game"}, {"action", "Chapter Quests Complete"}, {"value", 2.0}},
         "event Game|Chapter Quests Complete|label=|value=2"},
        {"numeric label as text",
         {{"category", "Game"}, {"action", "Chapter HOGs Complete"}, {"label", 3.0}},
         "event Game|Chapter HOGs Complete|label=3"},
        {"empty label is left out", {{"category", "Game"}, {"action", "A"}, {"label", ""}}, "event Game|A"},
        {"text value is no value",
         {{"category", "Game"}, {"action", "A"}, {"label", "l"}, {"value", "5"}},
         "event Game|A|label=l"},
        {"other properties are not sent",
         {{"category", "Game"},
          {"action", "Incentivized Ad Offered"},
          {"label", "Energy"},
          {"provider", "p"},
          {"cpm", 2.5}},
         "event Game|Incentivized Ad Offered|label=Energy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto web = std::make_shared<rt::RecordingWebAnalytics>();
        GoogleTracker tracker(web, "UA-1-7");
        AnalyticsEvent e = c.event;
        tracker.track(e, false);
        EXPECT_EQ(web->calls(), (std::vector<std::string>{"open UA-1-7 debug", c.sent}));
    }
}

TEST_F(AnalyticsTest, ProductTrackerNamesEventsByActionAndChargesPurchases) {
    auto product = std::make_shared<rt::RecordingProductAnalytics>();
    front().addTracker(std::make_shared<MixPanelTracker>(product, "ios", "tok"));
    front().setUserID("42");
    front().track({{"category", "Economy"}, {"action", "Roses Purchased"}, {"label", "50"}, {"value", 4.99}},
                  true);
    front().track({{"category", "Economy"}, {"action", "Bought"}, {"cost", 9.0}, {"value", 1.0}}, true);
    front().track({{"category", "Economy"}, {"action", "Item Purchased"}, {"cost", 9.0}});
    front().setProperty({{"Last Event", "Login"}});
    front().setPermanentProperty({{"Cohort", "B"}});
    front().setUserProperty({{"Time To Convert", "3 days"}});
    front().incrementUserProperty({{"Total Rose Purchases", 1.0}});
    EXPECT_EQ(product->calls(),
              (std::vector<std::string>{
                  "init 3 characters",
                  R"(super {"platform":"ios"})",
                  "identify 42",
                  R"(track Roses Purchased {"category":"Economy","label":"50","value":4.99})",
                  "charge 4.99",
                  R"(track Bought {"category":"Economy","cost":9,"value":1})",
                  "charge 9",
                  R"(track Item Purchased {"category":"Economy","cost":9})",
                  R"(super {"Last Event":"Login"})",
                  R"(superOnce {"Cohort":"B"})",
                  R"(peopleSet {"Time To Convert":"3 days"})",
                  R"(peopleIncrement {"Total Rose Purchases":1})",
              }));
}

TEST_F(AnalyticsTest, WithoutTrackersEveryCallIsHarmless) {
    front().addTracker(nullptr);
    EXPECT_EQ(front().numTrackers(), 0u);
    EXPECT_NO_THROW(front().track({{"action", "x"}}, true));
    EXPECT_NO_THROW(front().incrementUserProperty({}));
}

}  // namespace
}  // namespace tarnwick::analytics

/*
 * Checks how the analytics front fans each call out to its trackers and what two of those trackers
 * send to their clients. Calls enter through the single Analytics instance, which hands them to
 * the trackers in the order they were added. RecordingTracker writes down what reaches a tracker,
 * while GoogleTracker and MixPanelTracker write to a RecordingAnalytics client whose records are
 * compared as JSON text. The recorded lines are shared by all RecordingTracker objects, so the
 * fixture clears them before each test.
 */
#include "com/tarnwick/analytics/Analytics.h"

#include <gtest/gtest.h>

#include "com/tarnwick/analytics/GoogleTracker.h"
#include "com/tarnwick/analytics/MixPanelTracker.h"
#include "runtime/io/Json.h"
#include "runtime/services/RecordingAnalytics.h"
#include "support/FreshState.h"

namespace tarnwick::analytics {
namespace {

// "name=value" pairs joined by ",", in name order.
std::string describe(const core::Props& props) {
    std::string out;
    for (const auto& [name, value] : props) {
        // The comma goes in front of each pair but the first, so no trailing one has to be removed
        // and empty props give an empty string.
        if (!out.empty()) out += ",";
        out += name + "=" + core::propToText(value);
    }
    return out;
}

// Records every call it gets, after optionally scribbling on the event.
// One line per call the stand-in client got: client, call and its arguments as JSON.
std::vector<std::string> calls(const rt::RecordingAnalytics& client) {
    std::vector<std::string> out;
    for (const auto& r : client.records())
        out.push_back(r.client + " " + r.call + " " + rt::Json::stringifyValue(r.data));
    return out;
}

class RecordingTracker : public Tracker {
public:
    explicit RecordingTracker(std::string name, bool scribble = false)
        : _name(std::move(name)), _scribble(scribble) {}
    void track(AnalyticsEvent& e, bool purchase) override {
        // Written before the scribbling, so the line shows the event as this tracker received it.
        calls.push_back(_name + " track {" + describe(e) + "}" + (purchase ? " purchase" : ""));
        // These changes would show up in the next tracker or in the caller's event if they shared
        // one object.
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
    // Static, so the lines of several trackers land in one list and their relative order can be
    // checked.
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
    // Properties are listed by name, so action is printed before category although it is passed
    // second.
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
    auto product = std::make_shared<rt::RecordingAnalytics>("token");
    front().addTracker(std::make_shared<RecordingTracker>("scribbler", true));
    // Sits between the two recorders. It takes action out of the event to use as the event name,
    // so the recorder after it shows whether that removal reached anyone else.
    front().addTracker(std::make_shared<MixPanelTracker>(product, "android"));
    front().addTracker(std::make_shared<RecordingTracker>("after"));
    AnalyticsEvent event{{"category", "Game"}, {"action", "Hog Complete"}, {"label", "s1"}};
    front().track(event);
    EXPECT_EQ(RecordingTracker::calls.back(), "after track {action=Hog Complete,category=Game,label=s1}")
        << "the product tracker removes the action and the scribbler changes the label, each in its own copy";
    // Only the last record is compared, since the tracker has already registered its platform with
    // the client by then.
    EXPECT_EQ(
        calls(*product).back(),
        R"(product track {"event":"Hog Complete","properties":{"category":"Game","label":"s1","platform":"android"}})");
    // Tracker::track takes a non-const reference, so the front has to pass copies for the caller's
    // event to stay as it was.
    EXPECT_EQ(describe(event), "action=Hog Complete,category=Game,label=s1");
}

TEST_F(AnalyticsTest, BlackListedPlayerSendsNothingAfterTheCheck) {
    front().addTracker(std::make_shared<RecordingTracker>("a"));
    front().setBlacklist({"1001", "1002"});
    front().removeIfOnBlacklist("999");
    front().track({{"action", "kept"}});
    // A listed id removes the trackers themselves, so the later calls, setUserID included, have no
    // receiver.
    front().removeIfOnBlacklist("1002");
    EXPECT_EQ(front().numTrackers(), 0u);
    front().track({{"action", "dropped"}});
    front().setUserID("1002");
    EXPECT_EQ(RecordingTracker::calls, std::vector<std::string>{"a track {action=kept}"});
}

TEST_F(AnalyticsTest, TrackerThatClearsTheFrontMidCallDoesNotBreakTheFanOut) {
    struct Clearing : Tracker {
        // Empties the front's tracker list while the front is still handing out this very event.
        void track(AnalyticsEvent&, bool) override { Analytics::instance().removeTrackers(); }
    };
    front().addTracker(std::make_shared<Clearing>());
    front().addTracker(std::make_shared<RecordingTracker>("b"));
    front().track({{"action", "x"}});
    // The second tracker still gets the event under way, so the removal counts from the next call
    // on. A plain loop over the live list could lose its place here.
    EXPECT_EQ(RecordingTracker::calls, std::vector<std::string>{"b track {action=x}"});
    EXPECT_EQ(front().numTrackers(), 0u);
}

TEST_F(AnalyticsTest, WebTrackerSendsCategoryActionLabelAndValue) {
    // Each case pairs one event with the single call expected for it. The category falls back to
    // general when missing or empty. A label is sent as text, so 3.0 becomes "3"; an empty one is
    // left out, but a missing one is sent as empty text when there is a value. A value counts only
    // if it is a number: 40.0 is sent, the text "5" is not. Other properties, such as provider,
    // are dropped.
    struct Case {
        const char* name;
        AnalyticsEvent event;
        const char* sent;
    } cases[] = {
        {"no category goes under general",
         {{"action", "Login"}},
         R"(web trackEvent {"action":"Login","category":"general"})"},
        {"empty category too",
         {{"category", ""}, {"action", "Login"}},
         R"(web trackEvent {"action":"Login","category":"general"})"},
        {"label and value",
         {{"category", "Economy"}, {"action", "Item Purchased"}, {"label", "Lamp"}, {"value", 40.0}},
         R"(web trackEvent {"action":"Item Purchased","category":"Economy","label":"Lamp","value":40.0})"},
        {"value without label sends an empty label",
         {{"category", "Game"}, {"action", "Chapter Quests Complete"}, {"value", 2.0}},
         R"(web trackEvent {"action":"Chapter Quests Complete","category":"Game","label":"","value":2.0})"},
        {"numeric label as text",
         {{"category", "Game"}, {"action", "Chapter HOGs Complete"}, {"label", 3.0}},
         R"(web trackEvent {"action":"Chapter HOGs Complete","category":"Game","label":"3"})"},
        {"empty label is left out",
         {{"category", "Game"}, {"action", "A"}, {"label", ""}},
         R"(web trackEvent {"action":"A","category":"Game"})"},
        {"text value is no value",
         {{"category", "Game"}, {"action", "A"}, {"label", "l"}, {"value", "5"}},
         R"(web trackEvent {"action":"A","category":"Game","label":"l"})"},
        {"other properties are not sent",
         {{"category", "Game"},
          {"action", "Incentivized Ad Offered"},
          {"label", "Energy"},
          {"provider", "p"},
          {"cpm", 2.5}},
         R"(web trackEvent {"action":"Incentivized Ad Offered","category":"Game","label":"Energy"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto web = std::make_shared<rt::RecordingAnalytics>("UA-1-7");
        GoogleTracker tracker(web, "UA-1-7");
        // The tracker may change its argument and the cases are const here, so each run works on a
        // copy.
        AnalyticsEvent e = c.event;
        tracker.track(e, false);
        // Comparing the whole list also proves that building the tracker sends nothing by itself.
        EXPECT_EQ(calls(*web), std::vector<std::string>{c.sent});
        EXPECT_EQ(tracker.propertyId(), "UA-1-7");
    }
}

TEST_F(AnalyticsTest, ProductTrackerNamesEventsByActionAndChargesPurchases) {
    auto product = std::make_shared<rt::RecordingAnalytics>("tok");
    front().addTracker(std::make_shared<MixPanelTracker>(product, "ios"));
    front().setUserID("42");
    // Charged with its value, 4.99, because it has no cost.
    front().track({{"category", "Economy"}, {"action", "Roses Purchased"}, {"label", "50"}, {"value", 4.99}},
                  true);
    // The cost wins over the value when both are there, so the charge is 9.0 and not 1.0.
    front().track({{"category", "Economy"}, {"action", "Bought"}, {"cost", 9.0}, {"value", 1.0}}, true);
    // No purchase flag, so there is no charge although a cost is present.
    front().track({{"category", "Economy"}, {"action", "Item Purchased"}, {"cost", 9.0}});
    front().setProperty({{"Last Event", "Login"}});
    front().setPermanentProperty({{"Cohort", "B"}});
    front().setUserProperty({{"Time To Convert", "3 days"}});
    front().incrementUserProperty({{"Total Rose Purchases", 1.0}});
    // The second value is still passed to the client with once set to true, but the first one
    // holds: the Login event below carries Cohort B.
    front().setPermanentProperty({{"Cohort", "C"}});
    front().track({{"action", "Login"}});
    // The list is complete and in order, with each charge directly after the track call of its
    // purchase. The action is missing from the properties because it became the event name.
    // Registered properties join later events, which is why only Login carries Cohort and Last
    // Event. Whole numbers inside event properties print as 9, the charge amount as 9.0.
    EXPECT_EQ(
        calls(*product),
        (std::vector<std::string>{
            R"(product register {"once":false,"properties":{"platform":"ios"}})",
            R"(product identify {"userId":"42"})",
            R"(product track {"event":"Roses Purchased","properties":{"category":"Economy","label":"50","platform":"ios","value":4.99}})",
            R"(product trackCharge {"amount":4.99})",
            R"(product track {"event":"Bought","properties":{"category":"Economy","cost":9,"platform":"ios","value":1}})",
            R"(product trackCharge {"amount":9.0})",
            R"(product track {"event":"Item Purchased","properties":{"category":"Economy","cost":9,"platform":"ios"}})",
            R"(product register {"once":false,"properties":{"Last Event":"Login"}})",
            R"(product register {"once":true,"properties":{"Cohort":"B"}})",
            R"(product peopleSet {"properties":{"Time To Convert":"3 days"}})",
            R"(product peopleIncrement {"by":1.0,"name":"Total Rose Purchases"})",
            R"(product register {"once":true,"properties":{"Cohort":"C"}})",
            R"(product track {"event":"Login","properties":{"Cohort":"B","Last Event":"Login","platform":"ios"}})",
        }));
    EXPECT_EQ(product->account(), "tok");
}

TEST_F(AnalyticsTest, WithoutTrackersEveryCallIsHarmless) {
    // A null tracker is ignored rather than stored, so the count stays at 0.
    front().addTracker(nullptr);
    EXPECT_EQ(front().numTrackers(), 0u);
    EXPECT_NO_THROW(front().track({{"action", "x"}}, true));
    EXPECT_NO_THROW(front().incrementUserProperty({}));
}

}  // namespace
}  // namespace tarnwick::analytics

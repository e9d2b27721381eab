// The player model built from the login record, and the manager's statistics: level-up rewards,
// ink regeneration on the manual clock, the appeal count and the scene unlocks it causes.
#include <gtest/gtest.h>

#include "com/tarnwick/analytics/Analytics.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/events/UserEvent.h"
#include "qlm/events/UserStatChangeEvent.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/services/SocialFriend.h"
#include "runtime/amf/RecordType.h"
#include "support/ModelFixture.h"

namespace qlm::model {
namespace {

using events::UserStatChangeEvent;

// Keeps what the manager reports to analytics in two lists, so a test can tell a tracked action
// from a raised user property.
class RecordingTracker : public tarnwick::analytics::Tracker {
public:
    std::vector<std::string> actions;
    std::vector<std::string> increments;
    void track(tarnwick::analytics::AnalyticsEvent& e, bool) override {
        // Only the action's name is kept; the event's other properties and the flag are ignored.
        actions.push_back(tarnwick::core::propToText(e["action"]));
    }
    void incrementUserProperty(const tarnwick::core::Props& p) override {
        // Records which properties were raised, not by how much.
        for (auto& [k, v] : p) increments.push_back(k);
    }
};

// Listens to the manager from before the first login, writing each event as a line of text into
// one list. Because statistic changes and level-ups share that list, a test can check their order
// as well as their values.
class UserManagerTest : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        startLink();
        tracker = std::make_shared<RecordingTracker>();
        tarnwick::analytics::Analytics::instance().addTracker(tracker);
        auto& um = UserManager::instance();
        for (auto type : {UserStatChangeEvent::XP_CHANGE, UserStatChangeEvent::ENERGY_CHANGE,
                          UserStatChangeEvent::GOLD_CHANGE, UserStatChangeEvent::ROSES_CHANGE,
                          UserStatChangeEvent::MAX_APPEAL_CHANGE, UserStatChangeEvent::APPEAL_CHANGE})
            subs.push_back(um.addEventListener(type, [this](rt::Event& e) {
                auto& s = dynamic_cast<UserStatChangeEvent&>(e);
                // A line reads like "UserStatChangeEvent:XP_CHANGE 150->200", with " fade" added
                // when the event asks for it. Values are cut to whole numbers.
                seen.push_back(s.type() + " " + std::to_string(static_cast<int>(s.oldValue)) + "->" +
                               std::to_string(static_cast<int>(s.newValue)) + (s.fade ? " fade" : ""));
            }));
        // This event is noted by its type alone, since it is not read as a statistic change.
        subs.push_back(um.addEventListener(events::UserEvent::LEVEL_UP,
                                           [this](rt::Event& e) { seen.push_back(e.type()); }));
    }
    UserManager& um() { return UserManager::instance(); }
    // Looks the player up on each call, so it follows a second login within a test. It may be used
    // only after a login, as the pointer is not checked.
    User& user() { return *UserManager::instance().user(); }

    std::shared_ptr<RecordingTracker> tracker;
    // Held by the fixture so that the listeners last as long as the test.
    std::vector<rt::Subscription> subs;
    std::vector<std::string> seen;
};

persist::UserItem entry(const std::string& id, int quantity, const std::string& type = "HIN") {
    persist::UserItem e;
    e.quantity = quantity;
    persist::RemoteItem item;
    item.internalId = id;
    item.type = type;
    e.item = item;
    return e;
}

// Follows one record through two logins: the first shows what is trimmed or normalised on the way
// into the model, the second what a nearly empty inkwell sets off.
TEST_F(UserManagerTest, ModelFromTheLoginRecord) {
    auto r = fixturePlayer();
    // Ten above the maximum of 50, so the model must cut it down.
    r.energy = 60;
    // Of the three entries only the first survives: the second has a quantity of zero and the
    // third is a scene.
    r.items = {entry("swapperHint", 2), entry("multiplierHint", 0), entry("scnwolfden", 1, "SCN")};
    // The group is stored in lower case, and the file path built from it ends in a slash.
    r.groupName = "B";
    r.completedQuests = {"q1"};
    login(r);
    EXPECT_EQ(user().energy(), 50);
    ASSERT_EQ(user().items.size(), 1u) << "empty entries and bought scenes stay out of the inventory";
    EXPECT_EQ(user().items[0].item->internalId, "swapperHint");
    EXPECT_EQ(user().userTestGroup(), "b");
    EXPECT_EQ(user().userTestGroupFilepath(), "b/");
    EXPECT_TRUE(user().isQuestAlreadyCompleted("q1"));
    EXPECT_FALSE(user().isQuestAlreadyCompleted("q2"));
    EXPECT_TRUE(rootEvents.empty());

    r.energy = 5;
    login(r);
    EXPECT_EQ(user().energy(), 5);
    // The list covers both logins, so this also shows that the first one, with full ink, sent
    // nothing.
    EXPECT_EQ(rootEvents, std::vector<std::string>{std::string(GameNeighbours::OUT_OF_ENERGY_EVENT)});

    struct Level {
        // Pairs on either side of a boundary: 199 still shows level 1 and 200 shows 2. At 328310
        // the level is 61, and more experience does not raise it.
        int xp, shown;
    } levels[] = {{0, 1}, {199, 1}, {200, 2}, {328310, 61}, {400000, 61}};
    for (auto& l : levels) {
        // Written straight into the model, past the manager, because level() works from the
        // current experience and no rewards are wanted here.
        user().xp = l.xp;
        EXPECT_EQ(user().level(), l.shown) << l.xp;
    }
}

// Social ids have more digits than a double can hold. Around 10^19 neighbouring doubles lie 2048
// apart, so ids ending in 4320 and 4321 would become the same number; they must stay text from end
// to end.
TEST_F(UserManagerTest, SocialIdsStayExactText) {
    auto r = fixturePlayer();
    login(r);
    auto self = user().getFriend(user().userId);
    ASSERT_TRUE(self.has_value());
    EXPECT_EQ(self->displayName, "Mira Quill") << "the player's own id gives the player, not a friend";
    // Two ids that a double cannot tell apart still find different friends.
    auto found = user().getFriendBySocialId("10215566778899004321");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->displayName, "Tam Brook");
    // One less than the friend's id in the last digit, so a lookup that went through a double
    // would wrongly find a friend here.
    EXPECT_FALSE(user().getFriendBySocialId("10215566778899004320").has_value());

    services::SocialFriend big{"10215566778899004321", "Tam", "Tam", "", ""};
    auto f = services::SocialFriend::toQLMFriend(big);
    EXPECT_EQ(f.socialId, "10215566778899004321");
    EXPECT_EQ(f.id, 0) << "an id a double cannot hold exactly is not turned into a wrong number";
    // A short id fits a double exactly, so the numeric field is filled as well.
    EXPECT_EQ(services::SocialFriend::toQLMFriend({"123456", "", "", "", ""}).id, 123456);
}

// The names with _night, with _day and without either lead to one record. Asking for a scene that
// has no record makes one, unlike the adapter's masteryPoints, which leaves the list alone.
TEST_F(UserManagerTest, MasteriesShareOneRecordPerBaseName) {
    login(fixturePlayer());
    auto& a = user().getSceneMastery("scnrabbithole_night");
    a.sumPoints = 60000;
    // Addresses are compared rather than points, since two separate records could hold equal
    // values.
    EXPECT_EQ(&user().getSceneMastery("scnrabbithole"), &user().getSceneMastery("scnrabbithole_day"));
    EXPECT_EQ(user().sceneMasteries.size(), 1u);
    // The 60000 points written under the _night name give level 2 when asked for under the bare
    // name.
    EXPECT_EQ(user().getSceneMasteryLevel("scnrabbithole"), 2);

    login(fixturePlayer());
    EXPECT_EQ(user().getTotalMastery(), 0);
    // Adding up the total visits each standard scene and makes the records that are missing, so a
    // fresh player goes from none to 40 with a total of 0.
    EXPECT_EQ(user().sceneMasteries.size(), 40u) << "one empty record per standard scene";
}

// Rewards are counted per level crossed but the level-up is announced once. From 150 to 600 two
// levels are crossed: roses go from 20 to 22, four glasses are added, and a single LEVEL_UP
// follows.
TEST_F(UserManagerTest, ExperienceAcrossLevelsPaysARoseAndTwoGlassesALevelAndOneLevelUp) {
    // Level 2 begins at 200 experience, level 3 between 250 and 600.
    const struct {
        const char* name;
        int from, to, levels;
    } rows[] = {
        {"short of the next level", 150, 199, 0},
        {"exactly onto the next level", 150, 200, 1},
        {"one level", 150, 250, 1},
        {"one level from inside a level", 250, 600, 1},
        {"two levels", 150, 600, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        login(fixturePlayer(row.from, 1000, 20));
        // Cleared after the login, so that the lists hold only what the experience change causes.
        seen.clear();
        sounds.clear();
        auto* before = user().getUserItemByName("magnifyingGlassHint");
        // The count is copied before the update, because the entry may change in place. A player
        // without the item has no entry at all, which counts as zero.
        int glasses = before ? before->quantity : 0;
        um().updateUserXp(row.to);
        // The order matters: experience first, then the roses as one combined change, then the
        // level-up, so a listener to LEVEL_UP finds the rewards already paid.
        std::vector<std::string> expected{"UserStatChangeEvent:XP_CHANGE " + std::to_string(row.from) + "->" +
                                          std::to_string(row.to)};
        if (row.levels > 0) {
            expected.push_back("UserStatChangeEvent:ROSES_CHANGE 20->" + std::to_string(20 + row.levels));
            expected.push_back("UserEvent:LEVEL_UP");
        }
        EXPECT_EQ(seen, expected) << "exactly one level-up whatever the levels crossed";
        EXPECT_EQ(user().premiumCurrency, 20 + row.levels);
        auto* after = user().getUserItemByName("magnifyingGlassHint");
        EXPECT_EQ(after ? after->quantity : 0, glasses + 2 * row.levels);
        EXPECT_TRUE(sounds.empty()) << "receiving roses plays nothing";
    }
}

// updateUserXp and updateUserXP differ only in the case of the last letter. The first pays for
// levels crossed; the second sets the value and, as the list shows, sends the experience change
// and nothing else.
TEST_F(UserManagerTest, ExperienceSetWithoutRewardsOrLoweredOnlyChangesTheExperience) {
    login(fixturePlayer(150, 1000, 20));
    um().updateUserXp(600);
    seen.clear();
    um().updateUserXP(1200);
    EXPECT_EQ(seen, std::vector<std::string>{"UserStatChangeEvent:XP_CHANGE 600->1200"});
    um().updateUserXp(100);
    EXPECT_EQ(seen.back(), "UserStatChangeEvent:XP_CHANGE 1200->100") << "a fall only changes the experience";
    um().updateUserXp(100);
    // The count of two also shows that the fall from 1200 to 100 sent a single event.
    EXPECT_EQ(seen.size(), 2u) << "an unchanged value sends nothing";
}

// Two ways of changing the roses are kept apart: a lower total plays the spending sound, while a
// bought pack raises the purchase counter.
TEST_F(UserManagerTest, SpendingRosesPlaysItsSoundAndIsNoPurchase) {
    login(fixturePlayer(150, 1000, 20));
    um().updateUserPremiumCurrency(15);
    EXPECT_EQ(sounds, std::vector<std::string>{"PREMIUM_SPENT"});
    EXPECT_TRUE(tracker->increments.empty()) << "spending is not counted as a rose purchase";
    data::Item pack;
    pack.internalId = "premium30";
    // The size of the pack is text and is turned into a number: 15 roses left plus 30 gives 45.
    pack.value = "30";
    pack.type = "CUR";
    um().handlePremiumPurchase(pack);
    EXPECT_EQ(user().premiumCurrency, 45);
    EXPECT_EQ(tracker->increments, std::vector<std::string>{"Total Rose Purchases"});
}

// One ink takes 240 seconds. The test walks a single player from a period already under way at
// login to a full inkwell, then checks how the countdown restarts, is capped, or is not started at
// all.
TEST_F(UserManagerTest, InkRegeneratesFromTheServerClockAndStopsAtTheMaximum) {
    auto r = fixturePlayer(150, 1000, 20, 47);
    r.lastRecharge = rt::Date{1'000'000};
    // The time already waited is lastAccess minus lastRecharge, both from the record. Here it is
    // 100.5 seconds, which leaves 139.5 of the 240, reported as 140.
    r.lastAccess = rt::Date{1'000'000 + 100'500};
    login(r);
    ASSERT_NE(um().energyTimer(), nullptr);
    EXPECT_EQ(um().secondsToNextEnergy(), 140);
    ticker.advance(139'000);
    EXPECT_EQ(user().energy(), 47);
    ticker.advance(1'000);
    EXPECT_EQ(user().energy(), 48);
    EXPECT_EQ(um().secondsToNextEnergy(), 240);
    // One jump of five periods. The ticker delivers it as a single late end, so four periods'
    // worth of ink is not made up.
    ticker.advance(240'000 * 5);
    EXPECT_EQ(user().energy(), 49) << "a period that ends late adds one ink";
    ticker.advance(240'000);
    EXPECT_EQ(user().energy(), 50);
    // Either a paused or a stopped timer will do, but the timer object still exists after filling
    // up during play.
    EXPECT_TRUE(um().energyTimer()->paused() || !um().energyTimer()->running());
    ticker.advance(240'000 * 3);
    EXPECT_EQ(user().energy(), 50);

    // The three periods spent at the maximum must not count towards the next ink, hence the full
    // 240 seconds.
    um().updateUserEnergy(40);
    EXPECT_EQ(um().secondsToNextEnergy(), 240) << "a drop from full starts a fresh period";
    ticker.advance(240'000);
    EXPECT_EQ(user().energy(), 41);

    um().updateUserEnergy(49);
    // Drops the event from setting 49, so that only the capped change remains.
    seen.clear();
    um().updateUserEnergy(59);
    // The event carries the value after the cap, 50, and not the 59 asked for.
    EXPECT_EQ(seen, std::vector<std::string>{"UserStatChangeEvent:ENERGY_CHANGE 49->50"});

    r.energy = 50;
    login(r);
    // Differs from filling up during play: here no timer is created, so callers must be ready for
    // a null pointer.
    EXPECT_EQ(um().energyTimer(), nullptr) << "full ink at login runs no timer";

    r.energy = 30;
    // Exactly two periods after the last recharge. The remainder is zero, and the countdown must
    // then show a whole period rather than 0.
    r.lastAccess = rt::Date{1'000'000 + 480'000};
    login(r);
    EXPECT_EQ(um().secondsToNextEnergy(), 240);
}

// The sum covers the standing objects and the one being moved. Recording it updates the current
// and the highest appeal, and a new highest value unlocks the scenes whose thresholds lie between
// the old and the new one.
TEST_F(UserManagerTest, AppealCountAndTheSceneUnlocksItQueues) {
    auto r = fixturePlayer();
    r.maxAppeal = 100;
    r.boughtScenes = {"scncroquetlawn"};
    login(r);
    // Only the first entry counts. Each of the others has a different flag set, and any one of the
    // three keeps it out, so the sum is 200 plus the moving 120, which is 320.
    std::vector<AppealEntry> town{{200, false, false, false},
                                  {500, true, false, false},
                                  {70, false, true, false},
                                  {90, false, false, true}};
    AppealEntry moving{120, false, false, false};
    EXPECT_EQ(um().calculateTownAppeal(town, moving, false), 320);
    EXPECT_EQ(user().maxAppeal, 100) << "a count that is not recorded changes nothing";
    EXPECT_TRUE(seen.empty());

    // The third argument records the count and the fourth marks the appeal change to fade. The
    // highest appeal is announced before the current one, and without the fade.
    EXPECT_EQ(um().calculateTownAppeal(town, moving, true, true), 320);
    EXPECT_EQ(seen, (std::vector<std::string>{"UserStatChangeEvent:MAX_APPEAL_CHANGE 100->320",
                                              "UserStatChangeEvent:APPEAL_CHANGE 0->320 fade"}));
    // 175 is passed; 300 is bought; 100 itself was reached before.
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, "scnqueensgarden");
    EXPECT_EQ(rootEvents, std::vector<std::string>{std::string(GameNeighbours::SCENE_UNLOCK_EVENT)});
    EXPECT_EQ(tracker->actions, std::vector<std::string>{"Scene Unlocked"});
    // Closing with OK leads to the realms map; the CLOSE answer further down must not add to this
    // count.
    popups[0].closeWith("OK");
    EXPECT_EQ(realmsMapsShown, 1);

    seen.clear();
    // With the other arguments left out, nothing is being moved, the count is recorded and there
    // is no fade.
    EXPECT_EQ(um().calculateTownAppeal({{10, false, false, false}}), 10);
    EXPECT_EQ(seen, std::vector<std::string>{"UserStatChangeEvent:APPEAL_CHANGE 320->10"});
    EXPECT_EQ(user().maxAppeal, 320) << "the highest appeal never falls";

    // The popup already answered is dropped, so the indexes below refer to the new ones.
    popups.clear();
    // Going from 320 to 700 passes two scenes at once, and their popups are queued one after the
    // other instead of being merged.
    um().updateMaxAppeal(700);
    ASSERT_EQ(popups.size(), 2u) << "one popup per scene passed";
    EXPECT_EQ(popups[0].title, "scnthornhedge");
    EXPECT_EQ(popups[1].title, "scnspinningroom");
    popups[1].closeWith("CLOSE");
    EXPECT_EQ(realmsMapsShown, 1);
}

// Three sound calls lead to two messages, since the repeated one changes nothing. Each message
// carries both settings, effects first and music second, so the second message still includes the
// effects.
TEST_F(UserManagerTest, OptionsGoToTheServerOnlyWhenChanged) {
    login(fixturePlayer());
    um().updateUserSfxMuted(true);
    um().updateUserSfxMuted(true);
    um().updateUserMusicMuted(true);
    um().updateAnimationsEnabled(false);
    ASSERT_EQ(remote.sentCount("setAudioSettings"), 2u);
    EXPECT_TRUE(remote.sent[0].args[0].toBool());
    EXPECT_FALSE(remote.sent[0].args[1].toBool());
    EXPECT_TRUE(remote.sent[1].args[1].toBool());
    // The player already has this setting, so the call is no change and nothing is sent.
    EXPECT_EQ(remote.sentCount("setAnimationState"), 0u);
}

// The same call takes two routes: the first player is asked to log in through a root event and the
// platform is left untouched, while the second reaches the platform and is tracked.
TEST_F(UserManagerTest, LevelShareNeedsASocialAccount) {
    auto r = fixturePlayer();
    r.socialId = "";
    login(r);
    um().shareLevelUp();
    EXPECT_EQ(rootEvents.back(), std::string(GameNeighbours::FACEBOOK_LOGIN));
    EXPECT_TRUE(platform.log.empty());

    login(fixturePlayer());
    // The permission is set before sharing, so that the call can go through to the platform.
    platform.statuses["publish_actions"] = "granted";
    um().shareLevelUp();
    ASSERT_EQ(platform.log.size(), 1u);
    EXPECT_NE(platform.log[0].find("/icons/levelup.png"), std::string::npos) << platform.log[0];
    EXPECT_EQ(tracker->actions.back(), "Social Share");
}

}  // namespace
}  // namespace qlm::model

namespace qlm::model {
namespace {

// Adds nothing to the base fixture; the test starts the link itself.
class LoginSessionTest : public qlmtest::ModelFixture {};

// Takes the player along the whole route: record to value, envelope, link, answer callback, record
// again, and finally the manager's player. A field lost in either conversion shows up in the
// checks.
TEST_F(LoginSessionTest, APlayerLoggedInThroughTheLinkKeepsItsRecord) {
    startLink();
    auto record = fixturePlayer(150, 1000, 20, 30);
    // The answer is scripted before the call, so it is ready when the link asks for it.
    remote.answer("login", qlmtest::FakeRemoteEndpoint::envelope("NONE", rt::toValue(record)));
    // The callback receives the whole envelope and unpacks the player from its data field.
    services::DatabaseService::instance().call(
        "login",
        [](const rt::Value& result) {
            UserManager::instance().setUser(
                User::fromRemoteUser(rt::fromValue<persist::RemoteUser>(result.get("data"))));
        },
        "session-key", "nonce", "FACEBOOK");
    // Lets the call and its callback finish; until then the manager has no player from this login.
    settle();
    User* u = UserManager::instance().user();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->userId, 4100);
    // All twenty digits must survive both conversions, for the player and for the friend below.
    EXPECT_EQ(u->socialId, "10215566778899001234");
    ASSERT_EQ(u->friends.size(), 1u);
    EXPECT_EQ(u->friends[0].socialId, "10215566778899004321");
    EXPECT_EQ(u->energy(), 30);
    // With 30 of 50 ink the refill countdown has to be running after this route as well.
    EXPECT_NE(UserManager::instance().energyTimer(), nullptr);
}

}  // namespace
}  // namespace qlm::model

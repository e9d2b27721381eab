// The interface's player figures answered by the player-state manager: the figures themselves, and
// the manager's statistic changes reaching an interface control.
#include "qlm/model/UserManagerPlayerStats.h"

#include <gtest/gtest.h>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/ui/StageContext.h"
#include "qlm/events/UserStatChangeEvent.h"
#include "qlm/ui/TopBarController.h"
#include "support/ModelFixture.h"
#include "support/UiLibrary.h"

namespace qlm::model {
namespace {

using events::UserStatChangeEvent;
using qlm::ui::PlayerStats;

// The entry is keyed by internalId, the same text itemQuantity is asked with below; the type is
// fixed because these tests look at the quantity alone.
persist::UserItem entry(const std::string& id, int quantity) {
    persist::UserItem e;
    e.quantity = quantity;
    persist::RemoteItem item;
    item.internalId = id;
    item.type = "HIN";
    e.item = item;
    return e;
}

class UserManagerPlayerStatsTest : public qlmtest::ModelFixture {
protected:
    // The base set-up runs first, and the link is started before any test logs a player in.
    void SetUp() override {
        ModelFixture::SetUp();
        startLink();
    }
    UserManager& um() { return UserManager::instance(); }

    // A member rather than a local, so the pointer handed to StageContext stays valid for the
    // whole test body.
    rt::Stage stage{800, 600};
};

// One adapter is used on both sides of the login: it registers itself as the current one when
// built, answers zero while the manager has no player, and gives the player's figures afterwards
// without being rebuilt.
TEST_F(UserManagerPlayerStatsTest, FiguresComeFromThePlayerAndZerosWithoutOne) {
    UserManagerPlayerStats stats;
    EXPECT_EQ(PlayerStats::current(), &stats);
    EXPECT_EQ(stats.gold(), 0);
    EXPECT_EQ(stats.xp(), 0);
    EXPECT_EQ(stats.energy(), 0);
    EXPECT_EQ(stats.itemQuantity("swapperHint"), 0);
    EXPECT_EQ(stats.masteryPoints("scnwolfden"), 0);

    // The arguments are experience, gold, roses and ink, in that order, as the checks below read
    // them back.
    auto r = fixturePlayer(150, 1000, 20, 30);
    r.items = {entry("swapperHint", 2)};
    login(r);
    // Taken after the login, since there is no player to dereference before it. What is written
    // through this reference is what the adapter must report.
    User& user = *um().user();
    user.curAppeal = 75;
    // The record is filed under wolfden_day and asked for below as wolfden_night. The time of day
    // does not count, so both names reach the same 340 points.
    persist::SceneMastery mastery;
    persist::RemoteScene scene;
    persist::RemoteItem sceneItem;
    sceneItem.internalId = "wolfden_day";
    scene.item = sceneItem;
    mastery.scenes.push_back(scene);
    mastery.sumPoints = 340;
    user.sceneMasteries.push_back(mastery);

    EXPECT_EQ(stats.gold(), 1000);
    EXPECT_EQ(stats.roses(), 20);
    EXPECT_EQ(stats.xp(), 150);
    EXPECT_EQ(stats.energy(), 30);
    EXPECT_EQ(stats.curAppeal(), 75);
    EXPECT_EQ(stats.userLevelXp(), um().userLevelXp());
    EXPECT_EQ(stats.nextUserLevelXp(), um().nextUserLevelXp());
    // Guards the two comparisons above, which would also pass if each figure were zero on both
    // sides.
    EXPECT_LT(stats.userLevelXp(), stats.nextUserLevelXp());
    EXPECT_EQ(stats.levelForXp(200), um().getLevelForXp(200));
    EXPECT_EQ(stats.itemQuantity("swapperHint"), 2);
    EXPECT_EQ(stats.itemQuantity("multiplierHint"), 0);
    EXPECT_EQ(stats.masteryPoints("wolfden_night"), 340) << "scenes share a record by base name";
    EXPECT_EQ(stats.masteryPoints("lighthouse"), 0);
    EXPECT_EQ(user.sceneMasteries.size(), 1u) << "reading a scene without a record makes none";
    // Without this stop, two null timers would compare equal and the next check would prove
    // nothing.
    ASSERT_NE(um().energyTimer(), nullptr) << "fixture: a player short of ink has a refill timer";
    EXPECT_EQ(stats.energyTimer(), um().energyTimer())
        << "the ink bar counts down on the manager's refill timer";
}

// The listeners sit on the adapter while the changes are made on the manager, so each line in the
// list shows that an event was passed on with its old and new value intact.
TEST_F(UserManagerPlayerStatsTest, StatisticChangesArePassedOnWithTheirValues) {
    login(fixturePlayer(150, 1000, 20, 30));
    UserManagerPlayerStats stats;
    std::vector<std::string> seen;
    std::vector<rt::Subscription> subs;
    for (auto type : {PlayerStats::XP_CHANGE, PlayerStats::ENERGY_CHANGE, PlayerStats::GOLD_CHANGE,
                      PlayerStats::ROSES_CHANGE})
        subs.push_back(stats.addEventListener(type, [&](rt::Event& e) {
            // The cast to a reference throws if the event passed on is of another class, so a
            // plain event without values fails the test.
            auto& s = dynamic_cast<UserStatChangeEvent&>(e);
            seen.push_back(s.type() + " " + std::to_string(static_cast<int>(s.oldValue)) + "->" +
                           std::to_string(static_cast<int>(s.newValue)));
        }));
    // Each call takes the new total, not a difference: 1250 on a player with 1000 gold reports
    // 1000->1250.
    um().updateUserGameCurrency(1250);
    um().updateUserPremiumCurrency(25);
    um().updateUserEnergy(12);
    um().updateUserXp(180);
    // None of the four subscribed types concerns appeal, so this call must leave no line in the
    // list.
    um().updateMaxAppeal(500);
    EXPECT_EQ(seen,
              (std::vector<std::string>{
                  "UserStatChangeEvent:GOLD_CHANGE 1000->1250", "UserStatChangeEvent:ROSES_CHANGE 20->25",
                  "UserStatChangeEvent:ENERGY_CHANGE 30->12", "UserStatChangeEvent:XP_CHANGE 150->180"}));
}

// The bar is given only its movie and no adapter; it finds its figures through the current
// PlayerStats, so the adapter has to exist before the bar is built.
TEST_F(UserManagerPlayerStatsTest, TopBarFollowsTheManager) {
    tarnwick::core::FrameTicker::setCurrent(std::make_shared<tarnwick::core::ManualFrameTicker>());
    tarnwick::ui::StageContext::setStage(&stage);
    // Btn is itself a movie and is nested twice in Strip, once for each button.
    auto lib = qlmtest::UiLibraryBuilder()
                   .texture("Plate", 400, 40)
                   .texture("Small", 60, 30)
                   .movie("Btn", {{"face", "Small"}})
                   .movie("Strip", {{"TopBar", "Plate"},
                                    {"Close_btn", "Btn", 340},
                                    {"addRoses_btn", "Btn", 280},
                                    {"XP Progress Bar", "Small", 10},
                                    {"LevelIcon", "Small", 0},
                                    {"LevelTxt", "Small", 80},
                                    {"XP_text", "Small", 80},
                                    {"Currency_txt", "Small", 150},
                                    {"Rose_txt", "Small", 220}})
                   .build();
    login(fixturePlayer(150, 1000, 20, 30));
    {
        // The block ends the adapter's life before the last check. The bar is declared second and
        // so is destroyed first, while the adapter it reads still exists.
        UserManagerPlayerStats stats;
        qlm::ui::TopBarController bar(qlmtest::movieOf(lib, "Strip"));
        EXPECT_EQ(bar.currencyTxt->text(), "1,000");
        EXPECT_EQ(bar.roseTxt->text(), "20");
        // Nothing tells the bar to redraw: the change travels from the manager through the adapter
        // to the text, which groups thousands with a comma.
        um().updateUserGameCurrency(12500);
        EXPECT_EQ(bar.currencyTxt->text(), "12,500");
        um().updateUserPremiumCurrency(1500);
        EXPECT_EQ(bar.roseTxt->text(), "1,500");
        um().updateUserXp(180);
        // 180 stays below the 200 at which level 2 begins, so only the first half of the text
        // changes from the login.
        EXPECT_EQ(bar.levelTxt->text(), "180/" + std::to_string(um().nextUserLevelXp()));
    }
    EXPECT_EQ(PlayerStats::current(), nullptr) << "a destroyed adapter is no longer the current one";
    // The ticker is a global setting, so the one installed above is taken out again before another
    // test runs.
    tarnwick::core::FrameTicker::setCurrent(nullptr);
}

}  // namespace
}  // namespace qlm::model

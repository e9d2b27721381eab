/*
 * Checks the build countdown panel and the staffing meter on a stage, with the panel's popups
 * replaced by doubles. A double logs which popup was asked for and keeps its callback in `answer`,
 * which a test then calls as the player's choice. timerOnStage logs in a player with a given
 * number of roses, puts a bakery panel on the stage and records the purchases it announces. The
 * popups are shared static state, so they are saved before each test and put back after it.
 */
#include "qlm/iso/BuildTimer.h"

#include <gtest/gtest.h>

#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/iso/StaffingMeter.h"
#include "qlm/iso/engine/events/BuildEvent.h"
#include "qlm/model/UserManager.h"
#include "qlm/ui/QLMButton.h"
#include "runtime/display/Stage.h"
#include "support/CompiledContent.h"
#include "support/ModelFixture.h"
#include "support/TouchDriver.h"

namespace qlm::iso {
namespace {

using engine::events::BuildEvent;

// The touch driver is constructed from the stage and so must be declared after it. The
// subscriptions come last, which means they are destroyed first, while the stage they may listen
// to still exists.
class BuildTimerTest : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // This has to precede the skip below. TearDown runs for a skipped test too and writes
        // `saved` back, so an unfilled copy would wipe the real popups.
        saved = BuildTimer::popups();
        if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::ui::UiLibraries::setLibrary("ISO_HUD", qlmtest::compiledLibrary("art/ui/IsoHud_atf.zip"));
        bakery = std::make_shared<QLMIsoObjectTileInfo>("object", "bakery", "Bakery", "", 1, 200, false, 30,
                                                        20, 90, 2, 2, std::vector<std::string>{"building"}, 0,
                                                        "", 0, 7);
        // Two figures reappear in the tests: the bakery's final 7 is the price in roses that
        // buildNowCost returns, and the tower's 12 is the appeal shown by the meter.
        tower = std::make_shared<QLMIsoObjectTileInfo>("object", "tower", "Tower", "", 1, 0, true, 12, 0, 0,
                                                       2, 2, std::vector<std::string>{"beacon"}, 5);
        BuildTimer::popups().skip = [this](const QLMIsoObjectTileInfo& info, BuildTimer::Closed closed) {
            opened.push_back("skip " + info.tileId());
            answer = closed;
        };
        // The log holds the currency and the shortfall: 4 roses against a price of 7 gives "cant
        // afford roses 3".
        BuildTimer::popups().cantAfford = [this](const std::string&, bool premium, int shortBy,
                                                 BuildTimer::Closed closed) {
            opened.push_back(std::string("cant afford ") + (premium ? "roses " : "gold ") +
                             std::to_string(shortBy));
            answer = closed;
        };
        BuildTimer::popups().roseList = [this] { opened.push_back("roses"); };
    }
    void TearDown() override {
        BuildTimer::popups() = saved;
        tarnwick::ui::StageContext::setStage(nullptr);
        ModelFixture::TearDown();
    }
    std::shared_ptr<BuildTimer> timerOnStage(int roses) {
        login(fixturePlayer(150, 1000, roses));
        auto timer = std::make_shared<BuildTimer>(
            std::make_shared<QLMIsoObjectTile>(3, 4, bakery, false, std::nullopt, false));
        timer->asset()->setPosition(400, 400);
        stage.addChild(timer->asset());
        // An entry is true when the event carries no tile view. It does not repeat the player's
        // choice, so a cancelled skip shows as an empty list and not as false.
        _subs += timer->addEventListener(BuildEvent::BUY_BUILD_COMPLETE, [this](rt::Event& e) {
            bought.push_back(static_cast<BuildEvent&>(e).tileView() == nullptr);
        });
        return timer;
    }
    rt::Point centreOf(const std::shared_ptr<rt::DisplayObject>& o) const {
        rt::Rect r = o->getBounds(nullptr);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    rt::Stage stage{1280, 800};
    rt::test::TouchDriver touch{stage};
    std::shared_ptr<QLMIsoObjectTileInfo> bakery, tower;
    BuildTimer::Popups saved;
    std::vector<std::string> opened;
    BuildTimer::Closed answer;
    std::vector<bool> bought;
    rt::SubscriptionBag _subs;
};

TEST_F(BuildTimerTest, TimeTextAndProgressFraction) {
    struct Case {
        int seconds;
        // Minutes are not carried into hours and seconds are not padded: 125 is 2 x 60 + 5, and
        // 10800 stays 180 minutes.
        const char* text;
    } texts[] = {{125, "2 m 5 s"}, {90, "1 m 30 s"}, {59, "0 m 59 s"}, {10800, "180 m 0 s"}, {0, "0 m 0 s"}};
    for (const auto& c : texts) EXPECT_EQ(BuildTimer::timeText(c.seconds), c.text) << c.seconds;
    // A countdown resumed with 60 of 90 seconds left starts a third along.
    EXPECT_DOUBLE_EQ(BuildTimer::progressFraction(0, 60, 90), 1.0 / 3);
    // The arguments are the seconds run since the countdown resumed, the seconds left at that
    // moment and the full build time. Here (90 - 60 + 30) / 90 is two thirds.
    EXPECT_DOUBLE_EQ(BuildTimer::progressFraction(30, 60, 90), 2.0 / 3);
    EXPECT_DOUBLE_EQ(BuildTimer::progressFraction(0, 90, 90), 0);
    EXPECT_DOUBLE_EQ(BuildTimer::progressFraction(0, 0, 0), 0) << "no build time, no division";
}

TEST_F(BuildTimerTest, ThePanelStartsHiddenWithItsPriceAndShowsWhileAskedFor) {
    auto timer = timerOnStage(20);
    EXPECT_FALSE(timer->visible());
    EXPECT_EQ(timer->timeShown(), "infinity");
    EXPECT_EQ(timer->buildNowCost(), 7);
    timer->updateProgress("1 m 30 s", 0.25);
    EXPECT_EQ(timer->timeShown(), "1 m 30 s");
    EXPECT_DOUBLE_EQ(timer->progressShown(), 0.25);
    timer->updateProgress("1 m 29 s", 1.5);
    EXPECT_DOUBLE_EQ(timer->progressShown(), 0.25) << "a fraction beyond 1 is ignored";

    // Visibility follows a count and not a flag: two adds and one remove leave 1, so the panel
    // stays, and the second remove brings it to 0 and hides it.
    timer->addOverCount();
    timer->addOverCount();
    timer->removeOverCount();
    EXPECT_TRUE(timer->visible());
    timer->removeOverCount();
    EXPECT_FALSE(timer->visible());
    timer->dispose();
}

TEST_F(BuildTimerTest, ATouchOnThePanelHoversItAndGoesNoFurther) {
    auto timer = timerOnStage(20);
    timer->setVisible(true);
    int below = 0;
    // This listener sits on the stage, above the panel, so it counts the touches that the panel
    // lets through.
    _subs += stage.addEventListener(rt::TouchEvent::TOUCH, [&below](rt::Event&) { ++below; });
    rt::Point on = centreOf(timer->asset());
    EXPECT_TRUE(timer->checkIn(on));
    EXPECT_FALSE(timer->checkIn({5, 5}));
    touch.began(on);
    EXPECT_TRUE(timer->isHover());
    EXPECT_EQ(timer->overCount(), 1);
    touch.moved({on.x + 1, on.y});
    EXPECT_EQ(timer->overCount(), 1) << "once per hover";
    EXPECT_EQ(below, 0);
    timer->dispose();
}

TEST_F(BuildTimerTest, BuildNowOpensTheSkipPopupOnlyWithEnoughRoses) {
    struct Case {
        const char* name;
        // The price is 7, so the first case stands exactly on the boundary. In the short cases the
        // choice decides only whether the rose list opens, and nothing is bought either way.
        int roses;
        std::optional<bool> choice;
        std::vector<std::string> opened;
        std::vector<bool> bought;
    } cases[] = {
        {"exactly the price, confirmed", 7, true, {"skip bakery"}, {true}},
        {"skip cancelled", 9, false, {"skip bakery"}, {}},
        {"three short, OK to the rose list", 4, true, {"cant afford roses 3", "roses"}, {}},
        {"three short, closed", 4, false, {"cant afford roses 3"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        bought.clear();
        auto timer = timerOnStage(c.roses);
        timer->setVisible(true);
        timer->onBuildNow();
        EXPECT_FALSE(timer->visible());
        ASSERT_TRUE(answer);
        answer(*c.choice);
        // Cleared so that the next case cannot pass its assertion on the callback left by this
        // one.
        answer = nullptr;
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(bought, c.bought);
        EXPECT_EQ(model::UserManager::instance().user()->premiumCurrency, c.roses)
            << "the panel charges nothing";
        timer->dispose();
    }
}

TEST_F(BuildTimerTest, ASkipConfirmedAfterThePanelWentAwayIsIgnored) {
    auto timer = timerOnStage(20);
    timer->onBuildNow();
    ASSERT_TRUE(answer);
    timer->dispose();
    // The test drops its own reference while the popup's callback is still held, so the late
    // answer must cope with a panel that may no longer exist.
    timer.reset();
    answer(true);
    EXPECT_TRUE(bought.empty());
}

TEST_F(BuildTimerTest, TheStaffingMeterCountsPositionsAndShowsTheAppealWithoutSign) {
    auto tile = std::make_shared<QLMIsoObjectTile>(1, 1, tower, false, std::nullopt, false);
    QLMIsoObjectTileView view(tile);
    StaffingMeter meter("Tower", view);
    // The caller supplies the staffed and total positions, and a second call replaces the first
    // pair instead of adding to it.
    meter.updateStaffingValues(2, 5);
    EXPECT_EQ(meter.meterShown(), "2 / 5");
    EXPECT_EQ(meter.appealShown(), "12");
    meter.updateStaffingValues(3, 5);
    EXPECT_EQ(meter.meterShown(), "3 / 5");
    EXPECT_EQ(meter.currentlyStaffed(), 3);
    ASSERT_TRUE(meter.staffBtn());
    // The meter goes on the stage before its button is measured, since the hit check below takes a
    // point in stage coordinates.
    stage.addChild(meter.asset());
    EXPECT_TRUE(meter.checkIn(centreOf(meter.staffBtn()->asset())));
    EXPECT_FALSE(meter.checkIn({-500, -500}));
    meter.dispose();
}

}  // namespace
}  // namespace qlm::iso

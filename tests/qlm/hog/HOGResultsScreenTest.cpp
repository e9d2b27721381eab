/*
 * Plays the results sequence on a hand-driven clock and checks its stages, then what the buttons
 * and popups do once it is over. The fixture opens the screen with a score, a scene view and a hud
 * strip, and counts POPUP_FX_COMPLETE, which marks the end of the reveal. Timed tests step to an
 * exact moment, look at phase() and the texts, and may tap to skip. Button tests call toTheEnd()
 * first, because Replay is disabled until the reveal has finished. Replay then follows the entry
 * screen's rules for ink and refused starts.
 */
#include "qlm/hog/HOGResultsScreen.h"

#include <gtest/gtest.h>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/loading/AssetManagerEvent.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/StringUtils.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/model/UserManager.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/display/Sprite.h"
#include "support/ScreenFixture.h"

using qlm::hog::HOGResultsScreen;
using qlm::popups::PurchaseList;
using qlm::popups::events::SceneSelectEvent;
using qlm::ui::QLMPopupManager;
using qlmtest::FakeRemoteEndpoint;

namespace {

class HOGResultsScreenTest : public qlmtest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (contentMissing) return;
        scene = *qlm::data::SceneLibrary::instance().getSceneById("scnrabbithole");
        sceneView = std::make_shared<rt::Sprite>();
        // Starts partly faded, so that an alpha of 1 at the end shows that the screen brought the
        // view back.
        sceneView->setAlpha(0.4f);
        hudStrip = std::make_shared<rt::Sprite>();
        // Subscribed once for the whole test, so the counter adds up over several screens and
        // loops set it back to 0 themselves.
        subs += QLMPopupManager::instance().addEventListener(QLMPopupManager::POPUP_FX_COMPLETE,
                                                             [this](rt::Event&) { ++fxComplete; });
    }
    void TearDown() override {
        screen.reset();
        ScreenFixture::TearDown();
    }

    // The default play has a base score of 12345 and a bonus of 2000, 14345 together; the last two
    // values are the crown score before and after. The play is also kept in the fixture for
    // total(). The 10 ms run at the end means that later times start 10 ms after showing.
    HOGResultsScreen& open(HOGResultsScreen::Play play = {12345, 300, 150, 2000, 0, 14345}) {
        this->play = play;
        screen = std::make_shared<HOGResultsScreen>(
            SceneSelectEvent(SceneSelectEvent::SELECT_SCENE, scene, "FIND"), play, sceneView, hudStrip);
        screen->setFullscreen();
        subs += screen->addEventListener(HOGResultsScreen::ON_REPLAY,
                                         [this](rt::Event&) { events.push_back("ON_REPLAY"); });
        subs += screen->addEventListener(HOGResultsScreen::ON_CLOSE,
                                         [this](rt::Event&) { events.push_back("ON_CLOSE"); });
        QLMPopupManager::instance().showPopup(screen);
        run(10);
        return *screen;
    }
    // Runs until the reveal's fades are over.
    void toTheEnd(double frameMs = 10) { run(14000, frameMs); }
    void tapAnywhere() { touch.tap({20, 400}); }
    std::string total() const {
        return tarnwick::utils::StringUtils::addCommas(std::to_string(play.baseScore + play.bonusScore));
    }
    qlm::model::User& user() { return *qlm::model::UserManager::instance().user(); }

    qlm::data::Scene scene;
    HOGResultsScreen::Play play;
    std::shared_ptr<rt::Sprite> sceneView, hudStrip;
    std::shared_ptr<HOGResultsScreen> screen;
    std::vector<std::string> events;
    int fxComplete = 0;
    rt::SubscriptionBag subs;
};

}  // namespace

TEST_F(HOGResultsScreenTest, SequenceRunsOnTheClockWithoutTaps) {
    // The same sequence at 10 ms and 250 ms per frame has to reach the same stages, so progress
    // may not depend on the number of frames.
    for (double frameMs : {10.0, 250.0}) {
        SCOPED_TRACE(frameMs);
        fxComplete = 0;
        clearTrace();
        open();
        EXPECT_EQ(screen->phase(), 0);
        EXPECT_TRUE(screen->replayButton()->disabled());
        EXPECT_FALSE(QLMPopupManager::instance().currentTopBar()->visible());
        // With the 10 ms from open() this is 3990 ms, just before the banner's 4 s are over; the
        // next 20 ms cross that limit.
        run(3980);
        EXPECT_EQ(screen->phase(), 0);
        run(20);
        EXPECT_EQ(screen->phase(), 1);
        // 0.25 s fade, then 100 ticks of 10 ms: the base count ends 1 s after it began, however
        // slowly the frames come (catch-up ticks deliver every tick).
        run(230);
        EXPECT_EQ(screen->scoreText()->text(), "0");
        // Fast frames stop at 5220 ms, shortly before the count ends at 5250 ms. Slow frames stop
        // at 4990 ms, because one more frame of 250 ms could already pass the end.
        run(frameMs == 10 ? 980 : 750, frameMs);
        EXPECT_NE(screen->scoreText()->text(), "12,345");
        EXPECT_EQ(screen->bonusText()->text(), "");
        run(frameMs == 10 ? 40 : 500, frameMs);
        EXPECT_EQ(screen->scoreText()->text(), "12,345");
        if (frameMs == 10) {
            EXPECT_EQ(soundCount("SCORE_SUMMARY_TALLY"), 1);
        }
        EXPECT_EQ(screen->bonusText()->text(), "Bonus 2000");
        // The bonus needs 500 ms to fade in and 1000 ms to count, so 1600 ms cover both. Its end
        // plays the second tally.
        run(1600, frameMs);
        EXPECT_EQ(soundCount("SCORE_SUMMARY_TALLY"), 2);
        EXPECT_GE(screen->phase(), 2);
        EXPECT_EQ(screen->scoreText()->text(), total());
        toTheEnd(frameMs);
        EXPECT_EQ(screen->phase(), 5);
        EXPECT_TRUE(screen->revealed());
        // The reveal may announce itself only once, even when slow frames bring many ticks
        // together.
        EXPECT_EQ(fxComplete, 1);
        EXPECT_FALSE(screen->replayButton()->disabled());
        EXPECT_TRUE(QLMPopupManager::instance().currentTopBar()->visible());
        EXPECT_FLOAT_EQ(sceneView->alpha(), 1);
        EXPECT_FLOAT_EQ(hudStrip->alpha(), 0);
        EXPECT_EQ(screen->banner(), nullptr);
        EXPECT_TRUE(soundPlayed("REWARD_XP"));
        EXPECT_TRUE(soundPlayed("REWARD_COINS"));
        // The list is not cleared between passes, so this also shows that close() alone sends no
        // ON_CLOSE.
        EXPECT_TRUE(events.empty());
        screen->close();
        run(500);
    }
}

TEST_F(HOGResultsScreenTest, TapsSkipAheadStageByStage) {
    struct Case {
        const char* name;
        double at;  // ms after the screen reached the stage
        int phaseAfter;
        bool tallied;
    };
    // Counted from open(), the banner lasts until 4000 ms, the score fades in until 4250 ms and
    // the base count runs until 5250 ms. The three times fall into these stages in turn.
    const Case cases[] = {
        {"tap in the banner starts the score at once", 1000, 1, false},
        {"tap in the score fade-in shows the total, no tally", 4100, 2, false},
        {"tap in the base count shows the total", 4800, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // soundPlayed() looks through the trace, so the tally of an earlier case has to be removed
        // first.
        clearTrace();
        fxComplete = 0;
        open();
        run(c.at);
        tapAnywhere();
        EXPECT_EQ(screen->phase(), c.phaseAfter);
        // A skip to phase 2 leaves out the bonus stage too: the total appears at once and the
        // bonus text stays invisible even 2 s later.
        if (c.phaseAfter == 2) {
            EXPECT_EQ(screen->scoreText()->text(), total());
            run(2000);
            EXPECT_EQ(screen->bonusText()->alpha(), 0);
        }
        EXPECT_EQ(soundPlayed("SCORE_SUMMARY_TALLY"), c.tallied);
        toTheEnd();
        EXPECT_EQ(screen->phase(), 5);
        EXPECT_EQ(fxComplete, 1);
        screen->close();
        run(500);
    }
    // Every stage skipped: one tap per stage, and the reveal announces itself once.
    fxComplete = 0;
    open();
    // The limit of 12 taps ends the loop if a tap fails to move on; the phase check after it then
    // reports the failure.
    for (int i = 0; i < 12 && screen->phase() < 5; ++i) {
        run(300);
        tapAnywhere();
    }
    EXPECT_EQ(screen->phase(), 5);
    run(2000);
    EXPECT_EQ(fxComplete, 1);
    EXPECT_EQ(screen->scoreText()->text(), total());
    EXPECT_FALSE(screen->replayButton()->disabled());
}

TEST_F(HOGResultsScreenTest, TapsDuringTheBonusChangeNothing) {
    open();
    // That is 5360 ms with the 10 ms from open(), and the fade-in lasts from 5250 to 5750 ms. A
    // tap here neither skips the stage nor hides the skip text.
    run(4000 + 250 + 1000 + 100);  // into the bonus fade-in
    tapAnywhere();
    EXPECT_EQ(screen->phase(), 1);
    EXPECT_TRUE(screen->skipText()->alpha() > 0);
}

TEST_F(HOGResultsScreenTest, ABonusOfZeroCountsNothing) {
    open({5000, 10, 10, 0, 0, 5000});
    run(4000 + 250 + 1000 + 20);
    EXPECT_EQ(screen->bonusText()->text(), "Bonus 0");
    // With nothing to add the stage still takes its time and ends normally: the base score stands
    // unchanged and the text goes from "Bonus 0" to a plain "0".
    run(1600);
    EXPECT_EQ(screen->scoreText()->text(), "5,000");
    EXPECT_EQ(screen->bonusText()->text(), "0");
}

TEST_F(HOGResultsScreenTest, CrownsGoFromBeforeToAfter) {
    struct Case {
        const char* name;
        double before, after;
        float firstBefore, firstAfter;
    };
    const Case cases[] = {{"unchanged at zero", 0, 0, 0, 0}, {"filling the first crown", 0, 20001, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The base score is the difference of the two crown scores and the bonus is 0, so the
        // points earned explain the whole change.
        open({static_cast<long>(c.after - c.before), 1, 1, 0, c.before, c.after});
        // The sum is banner, score fade, base count, bonus fade and bonus count, plus 100 ms. The
        // crowns have just come up and must still show the score from before this play.
        run(4000 + 250 + 1000 + 500 + 1000 + 100);
        EXPECT_FLOAT_EQ(static_cast<float>(screen->crowns()->crown(0).progress()), c.firstBefore);
        toTheEnd();
        EXPECT_FLOAT_EQ(static_cast<float>(screen->crowns()->crown(0).progress()), c.firstAfter);
        screen->close();
        run(500);
    }
}

TEST_F(HOGResultsScreenTest, CrownsFillAtDoubleSizeAndSettleBackAtTheirPlace) {
    // Both ways out of the enlarged state are tried: the crowns finishing by themselves and a tap
    // that cuts them short. Both have to end with the same size and place.
    for (bool tap : {false, true}) {
        SCOPED_TRACE(tap ? "tap during the crowns" : "no tap");
        open({12345, 300, 150, 2000, 0, 20001});
        auto card = screen->child("ScoreCard");
        ASSERT_NE(card, nullptr);
        auto first = tarnwick::core::AnimMovieWrapper::findChild(*card, "Crown1");
        auto middle = tarnwick::core::AnimMovieWrapper::findChild(*card, "Crown3");
        auto last = tarnwick::core::AnimMovieWrapper::findChild(*card, "Crown5");
        ASSERT_TRUE(first && middle && last);
        // Place, size and row length are read before the crowns stage begins, since they are what
        // the row has to return to.
        rt::Point home{first->x(), first->y()};
        float span = last->x() - first->x(), size = first->scaleX();
        run(4000 + 250 + 1000 + 500 + 1000 + 100);
        ASSERT_EQ(screen->phase(), 2);
        EXPECT_FLOAT_EQ(screen->crowns()->scale(), HOGResultsScreen::CROWNS_FILL_SCALE);
        EXPECT_FLOAT_EQ(first->scaleX(), size * 2);
        // Doubling the crowns alone would make them crowd each other; the distance from first to
        // last has to double as well.
        EXPECT_NEAR(last->x() - first->x(), span * 2, 0.01);
        // On the card's centre line, where the count stood: the doubled row stays on the card.
        rt::Point centre = middle->parent()->localToGlobal({middle->x(), middle->y()});
        EXPECT_NEAR(centre.x, card->localToGlobal({0, 0}).x, 0.5);
        if (tap) tapAnywhere();
        toTheEnd();
        EXPECT_FLOAT_EQ(screen->crowns()->scale(), 1);
        EXPECT_FLOAT_EQ(first->scaleX(), size);
        EXPECT_NEAR(first->x(), home.x, 0.01);
        EXPECT_NEAR(first->y(), home.y, 0.01);
        EXPECT_NEAR(last->x() - first->x(), span, 0.01);
        screen->close();
        run(500);
    }
}

TEST_F(HOGResultsScreenTest, ReplayStartsTheSceneForInk) {
    // Exactly the scene's cost, so one accepted start leaves 0 ink.
    user().setEnergy(scene.energy);
    open();
    toTheEnd();
    remote.answer("startScene", FakeRemoteEndpoint::status("NONE"));
    tap(*screen->replayButton()->asset());
    EXPECT_TRUE(screen->replayButton()->disabled());
    // The button is disabled from the first tap until the answer, so this tap must not send a
    // second request.
    tap(*screen->replayButton()->asset());
    settle();
    EXPECT_EQ(remote.sentCount("startScene"), 1u);
    EXPECT_EQ(events, std::vector<std::string>{"ON_REPLAY"});
    EXPECT_EQ(user().energy(), 0);
    EXPECT_TRUE(screen->closed());
}

TEST_F(HOGResultsScreenTest, ReplayWorksAgainAfterTheInkListSentBackForLackOfInk) {
    // There is enough ink here, so the request goes out and it is the server that refuses it. The
    // screen then closes in favour of the ink list and sends no event.
    user().setEnergy(30);
    open();
    toTheEnd();
    remote.answer("startScene", FakeRemoteEndpoint::status("INSUFFICIENT_ENERGY"));
    screen->onReplay();
    settle();
    run(100);
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists.back().list, PurchaseList::Ink);
    EXPECT_TRUE(screen->closed());
    EXPECT_TRUE(events.empty());
    // The list closes and shows the screen again: nothing of the sequence runs, Replay works.
    screen->setClosed(false);
    QLMPopupManager::instance().showPopup(screen);
    // A sequence started again would be in the banner at phase 0 after 100 ms. Phase 5 therefore
    // shows that the screen kept its finished state.
    run(100);
    EXPECT_EQ(screen->phase(), 5);
    EXPECT_TRUE(QLMPopupManager::instance().currentTopBar()->visible());
    EXPECT_FALSE(screen->replayButton()->disabled());
    remote.answer("startScene", FakeRemoteEndpoint::status("NONE"));
    tap(*screen->replayButton()->asset());
    settle();
    EXPECT_EQ(events, std::vector<std::string>{"ON_REPLAY"});
    screen->dontDispose = false;
}

TEST_F(HOGResultsScreenTest, ReplayWithoutInkOpensTheInkPopupAndWaitsASecondAfterIt) {
    // One ink short, so the screen stops the start itself: the outOfInk popup opens and nothing is
    // sent.
    user().setEnergy(scene.energy - 1);
    open();
    toTheEnd();
    screen->onReplay();
    run(500);
    auto* ink = lastOpened("outOfInk");
    ASSERT_NE(ink, nullptr);
    EXPECT_EQ(remote.sentCount("startScene"), 0u);
    tap(*ink->popup->closeBtn()->asset());
    run(100);
    // Closing the ink popup starts a guard of one second. During it onReplay() does nothing, even
    // though the user has 30 ink by then, and the guard has to end by itself.
    EXPECT_TRUE(screen->replayGuarded());
    user().setEnergy(30);
    screen->onReplay();
    EXPECT_EQ(remote.sentCount("startScene"), 0u);
    run(1000);
    EXPECT_FALSE(screen->replayGuarded());
    screen->onReplay();
    EXPECT_EQ(remote.sentCount("startScene"), 1u);
}

TEST_F(HOGResultsScreenTest, FablesClosesAndOpensTheMapAfterTheTownLoaded) {
    open();
    toTheEnd();
    tap(*screen->fablesButton()->asset());
    // ON_CLOSE is sent at the tap, but the map has to wait for the loader: 500 ms later it has
    // still not been asked for.
    EXPECT_EQ(events, std::vector<std::string>{"ON_CLOSE"});
    run(500);
    EXPECT_EQ(mapRequests, 0);
    rt::Event done(std::string(tarnwick::loading::AssetManagerEvent::LOADING_COMPLETE));
    tarnwick::loading::GlobalLoader::instance().dispatchEvent(done);
    EXPECT_EQ(mapRequests, 1);
    // The wait is for one completion only. If the listener stayed, each later loading would open
    // the map again.
    tarnwick::loading::GlobalLoader::instance().dispatchEvent(done);
    EXPECT_EQ(mapRequests, 1);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(HOGResultsScreenTest, ShareDependsOnTheSocialAccount) {
    for (bool social : {true, false}) {
        SCOPED_TRACE(social);
        user().socialId = social ? "10215566778899001234" : "";
        platform.log.clear();
        // With the permission granted, sharing goes straight to the platform without asking for it
        // first.
        platform.statuses["publish_actions"] = "granted";
        rootEvents.clear();
        open();
        toTheEnd();
        tap(*screen->shareButton()->asset());
        if (social) {
            ASSERT_FALSE(platform.log.empty());
            // The shared text carries the total of 12345 + 2000 with its comma, and the scene's
            // display name.
            EXPECT_NE(platform.log.back().find("14,345"), std::string::npos);
            EXPECT_NE(platform.log.back().find(scene.display), std::string::npos);
        } else {
            // Without a social account nothing reaches the platform; the tap asks for a login
            // through a root event instead.
            EXPECT_TRUE(platform.log.empty());
            EXPECT_EQ(rootEvents, std::vector<std::string>{"facebookLogin"});
        }
        screen->close();
        run(500);
    }
}

TEST_F(HOGResultsScreenTest, AfterTheRevealOneRefillOrReminderMayShow) {
    struct Case {
        const char* name;
        bool freeRefill;
        int ink;
        const char* shown;
    };
    // The platform refill and the reminder are switched on in all three cases. With 3 ink both
    // popups could apply, and only the free refill may show. Without it the reminder needs less
    // than 10 ink: 9 shows it, 10 does not.
    const Case cases[] = {{"free refill fills to 50", true, 3, "freeRefill"},
                          {"nine ink and a platform refill: the reminder", false, 9, "reminder"},
                          {"ten ink: nothing", false, 10, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        auto& users = qlm::model::UserManager::instance();
        users.showFreeEnergyRefillPopupOnHogClose = c.freeRefill;
        user().setEnergy(c.ink);
        user().platformRefillAvailable = true;
        user().showCrossPlatformReminder = true;
        open();
        toTheEnd();
        if (c.shown) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].kind, c.shown);
            EXPECT_EQ(screen->overlay(), opened[0].popup);
        } else {
            EXPECT_TRUE(opened.empty());
        }
        if (c.freeRefill) {
            // The refill brings the ink to 50, not 3 + 50, and clears its flag so that it is given
            // once.
            EXPECT_EQ(user().energy(), 50);
            EXPECT_FALSE(users.showFreeEnergyRefillPopupOnHogClose);
        }
        screen->close();
        run(500);
    }
}

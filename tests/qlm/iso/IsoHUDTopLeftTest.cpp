/*
 * Runs the top left panel against a quest engine loaded with a small chapter and a fake world, and
 * checks its gold text, reward flag, quest badge, character fade and hint arrow. Task progress
 * reaches the panel through the quest dispatcher, gold and loading changes through events of their
 * own, and the HUD mode and running scene through fixture fields. The engine must be ready before
 * a test calls make(); the tests then move the clock by waits chosen just under or over the
 * panel's delays.
 */
#include "qlm/iso/IsoHUDTopLeft.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/quest/QuestDispatcher.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "qlm/RootLoadingScreen.h"
#include "qlm/events/UserStatChangeEvent.h"
#include "qlm/iso/HudFixture.h"
#include "qlm/iso/IsoHUDEvent.h"
#include "qlm/model/UserManager.h"
#include "qlm/quest/FakeQuestWorld.h"
#include "qlm/quest/QLMActionResolver.h"
#include "qlm/quest/QLMQuestAction.h"
#include "qlm/quest/QLMQuestEngine.h"
#include "qlm/ui/QLMPopupManager.h"

namespace qlm::iso {
namespace {

// Two quests of two tasks each; Jack waits with the first, Grandma with the second.
constexpr const char* CHAPTER = R"(<chapter>
  <quest id="qa" priority="0"><title>QA</title><character>Jack</character><icon>quest_hog</icon>
    <intro>[Jack-1]{QA_INTRO}[buttonText]{OK}</intro><header>QA</header><outro>[Jack-2]{QA}[buttonText]{OK}</outro>
    <reward_type>xp</reward_type><reward_value>5</reward_value><reward_quantity>0</reward_quantity>
    <action id="qa_1" type="TutorialAction"><value>1</value><premiumCost>2</premiumCost></action>
    <action id="qa_2" type="TutorialAction"><value>1</value><premiumCost>2</premiumCost></action>
  </quest>
  <quest id="qb" priority="1"><title>QB</title><character>Grandma</character><icon>quest_hog</icon>
    <intro>[Grandma-1]{QB_INTRO}[buttonText]{OK}</intro><header>QB</header><outro>[Grandma-2]{QB}[buttonText]{OK}</outro>
    <reward_type>xp</reward_type><reward_value>5</reward_value><reward_quantity>0</reward_quantity>
    <action id="qb_1" type="TutorialAction"><value>1</value><premiumCost>2</premiumCost></action>
  </quest>
</chapter>)";

class IsoHUDTopLeftTest : public qlmtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        if (contentMissing) return;
        script.load_string(CHAPTER);
        quests = std::make_unique<quest::QLMQuestEngine>(std::make_unique<quest::QLMActionResolver>(), world);
        quests->loadChapter(script, 1);
        quests->enableActions();
        quests->enableListeners();
        // The fixture keeps a plain pointer, which is why TearDown clears it before the engine is
        // disposed of.
        questEngine = quests.get();
    }
    void TearDown() override {
        if (panel) panel->dispose();
        panel.reset();
        questEngine = nullptr;
        if (quests) quests->dispose();
        quests.reset();
        HudFixture::TearDown();
    }
    void make() {
        panel = std::make_shared<IsoHUDTopLeft>();
        layer->addChild(panel->asset());
        panel->reposition(stage.stageWidth(), stage.stageHeight());
    }
    quest::QLMQuestAction& questOf(const char* id) { return *quests->getQuestByID(id); }
    void seeIntro(const char* id) { quests->completeDialogForQuestAction(questOf(id)); }
    void complete(const char* task) { quests->getAction(task)->executeNoServerCall(); }
    int enterSounds() const { return soundCount("COLLECT_REWARD_FLAG_ENTER"); }

    // Members are destroyed in reverse order, so the document and the world, both handed to the
    // engine, outlive it.
    pugi::xml_document script;
    qlmtest::FakeQuestWorld world;
    std::unique_ptr<quest::QLMQuestEngine> quests;
    std::shared_ptr<IsoHUDTopLeft> panel;
};

TEST_F(IsoHUDTopLeftTest, GoldShowsWithACommaBeforeEachGroupOfThree) {
    make();
    auto& users = model::UserManager::instance();
    for (auto [gold, shown] : {std::pair{999, "999"}, std::pair{1000, "1,000"}, std::pair{0, "0"},
                               std::pair{1234567, "1,234,567"}}) {
        SCOPED_TRACE(gold);
        // The event carries the old and the new amount, so the old one is read before the field is
        // overwritten.
        int before = users.user()->gameCurrency;
        users.user()->gameCurrency = gold;
        events::UserStatChangeEvent change(events::UserStatChangeEvent::GOLD_CHANGE, before, gold);
        users.dispatchEvent(change);
        EXPECT_EQ(panel->coinsTxt()->text(), shown);
    }
}

TEST_F(IsoHUDTopLeftTest, AFinishedQuestRaisesTheFlagOnce) {
    make();
    seeIntro("qa");
    complete("qa_1");
    seconds(1.2);
    EXPECT_FALSE(panel->flagOut()) << "a task left: not finished";
    complete("qa_2");
    seconds(1.2);
    ASSERT_TRUE(panel->flagOut());
    EXPECT_FLOAT_EQ(panel->rewardFlag()->x(), panel->rewardOutX());
    EXPECT_EQ(enterSounds(), 1);
    // Back in through a quest click, then a second completion of the same quest's task.
    rt::test::EventRecorder clicks;
    clicks.listen(*layer, IsoHUDEvent::QUEST_CLICK);
    click(panel->rewardFlagButton());
    seconds(1.2);
    EXPECT_FALSE(panel->flagOut());
    EXPECT_EQ(clicks.lines().size(), 1u);
    EXPECT_EQ(soundCount("COLLECT_REWARD_FLAG_EXIT"), 1);
    // Announces qa_2 as complete a second time without running the task again, so a flag that came
    // out here would be due to the repeated event alone.
    tarnwick::quest::ActionEvent repeat(tarnwick::quest::ActionEvent::ACTION_COMPLETE, quests.get(),
                                        quests->getAction("qa_2"));
    tarnwick::quest::QuestDispatcher::instance().dispatchEvent(repeat);
    seconds(1.2);
    EXPECT_FALSE(panel->flagOut()) << "the quest was collected already";
}

TEST_F(IsoHUDTopLeftTest, NoFlagForABoughtTaskNorDuringAScene) {
    make();
    seeIntro("qa");
    seeIntro("qb");
    complete("qa_1");
    // The purchase is announced before the task completes, so the panel already knows of it when
    // qa becomes finished and leaves the flag in.
    quest::QLMQuestEvent bought(dynamic_cast<quest::QLMAction*>(quests->getAction("qa_2")));
    tarnwick::quest::QuestDispatcher::instance().dispatchEvent(bought);
    complete("qa_2");
    seconds(1.2);
    EXPECT_FALSE(panel->flagOut()) << "finished by purchase";
    sceneRunning = true;
    // qb has a single task, so this finishes the quest. The running scene holds the flag back, but
    // the quest stays ready to complete.
    complete("qb_1");
    seconds(1.2);
    EXPECT_FALSE(panel->flagOut()) << "a scene runs";
    // Back in town: the loading screen closes with a quest ready to complete.
    sceneRunning = false;
    // Opening the loading screen turns the panel's sound off. Closing it brings out the flag that
    // the scene held back, with no new completion needed.
    loading.dispatchEventWith(RootLoadingScreen::LOAD_SCREEN_OPENED);
    EXPECT_FALSE(panel->playSound());
    loading.dispatchEventWith(RootLoadingScreen::LOAD_SCREEN_CLOSED);
    seconds(1.2);
    EXPECT_TRUE(panel->flagOut());
}

TEST_F(IsoHUDTopLeftTest, TheBadgeCountsIntrosAndReadyQuestsAndHidesOnAVisit) {
    make();
    // Taken from the engine, not written as a number, so the test follows the chapter if its
    // quests change.
    int expected = quests->getNumIntrosWaiting() + quests->getNumReadyToComplete();
    ASSERT_GT(expected, 0);
    EXPECT_TRUE(panel->badge()->visible());
    EXPECT_EQ(panel->badgeTxt()->text(), std::to_string(expected));
    // The mode is set straight on the fixture's HUD, so the panel has to be told to refresh before
    // the badge can follow.
    hud->current = "visit";
    panel->refreshNotifyIcon();
    EXPECT_FALSE(panel->badge()->visible());
    hud->current = "iso";
    seeIntro("qa");
    seeIntro("qb");
    panel->refreshNotifyIcon();
    EXPECT_EQ(panel->badgeTxt()->text(),
              std::to_string(quests->getNumIntrosWaiting() + quests->getNumReadyToComplete()));
}

TEST_F(IsoHUDTopLeftTest, TheWaitingCharacterCrossFadesWithTheBookEvery6_8Seconds) {
    make();
    auto* face = panel->character();
    ASSERT_NE(face, nullptr);
    // Both intros are waiting, and the face expected is that of Grandma from qb, not of Jack from
    // the first quest.
    EXPECT_EQ(face->name(), "quest_grandma");
    seconds(0.4 + 0.05);
    EXPECT_NEAR(face->alpha(), 1, 1e-3);
    EXPECT_NEAR(panel->book()->alpha(), 0, 1e-3);
    // This reaches 3.85 s, when the face has faded out and the book is back. The next wait reaches
    // 7.05 s, 0.25 s into the second 6.8 s cycle, so both alphas have begun to move again.
    seconds(3.4);
    EXPECT_NEAR(face->alpha(), 0, 1e-3);
    EXPECT_NEAR(panel->book()->alpha(), 1, 1e-3);
    seconds(3.0 + 0.2);
    EXPECT_GT(face->alpha(), 0) << "the cycle started again";
    EXPECT_LT(panel->book()->alpha(), 1);
    // No one waits any more: the running cycle ends and the book stays opaque.
    seeIntro("qa");
    seeIntro("qb");
    quests->cheatComplete("qa");
    quests->cheatComplete("qb");
    panel->refreshNotifyIcon();
    // Longer than one 6.8 s cycle, so the cycle that was running when the last character left has
    // ended, wherever it stood.
    seconds(7);
    EXPECT_EQ(panel->character(), nullptr);
    EXPECT_FALSE(face->visible());
    EXPECT_FLOAT_EQ(panel->book()->alpha(), 1);
}

TEST_F(IsoHUDTopLeftTest, TheHintArrowComesAfter3sIdleThenEvery30s) {
    model::UserManager::instance().user()->tutorialComplete = true;
    make();
    panel->refresh();
    // The checks at 2.9 s and 3.1 s lie on either side of the 3 s delay. Once the arrow has shown,
    // the timer carries on with the longer delay.
    seconds(2.9);
    EXPECT_FALSE(panel->hintArrow()->visible());
    seconds(0.2);
    EXPECT_TRUE(panel->hintArrow()->visible());
    EXPECT_DOUBLE_EQ(panel->arrowTimer()->delay(), IsoHUDTopLeft::SECONDARY_ARROW_DELAY);
    EXPECT_TRUE(panel->arrowTimer()->running());
    // The touch restarts the wait. Within 29 s a 3 s timer would have fired, so a count of 0 shows
    // that the 30 s delay was kept.
    touch.tap({500, 400});
    seconds(29);
    EXPECT_TRUE(panel->arrowTimer()->running()) << "a lifted finger restarts a 30 s wait, not 3 s";
    EXPECT_EQ(panel->arrowTimer()->currentCount(), 0);
}

TEST_F(IsoHUDTopLeftTest, NoHintWhileAPopupIsOpenUntilTheNextTouch) {
    model::UserManager::instance().user()->tutorialComplete = true;
    make();
    // Opened before refresh(), so the popup is up when the 3 s run out and the hint is dropped,
    // not postponed until it closes.
    ui::QLMPopupManager::instance().showPopup(
        std::make_shared<ui::GenericSmallPopup>(std::string("T"), std::string("M")));
    panel->refresh();
    seconds(3.5);
    EXPECT_FALSE(panel->hintArrow()->visible());
    ui::QLMPopupManager::instance().closeAllPopups();
    // Forty seconds exceed both delays, so a timer still running would have shown the arrow by
    // now.
    seconds(40);
    EXPECT_FALSE(panel->hintArrow()->visible()) << "the timer stays finished";
    // No arrow has shown yet, so the touch starts the short 3 s delay again and 3.1 s are enough.
    touch.tap({500, 400});
    seconds(3.1);
    EXPECT_TRUE(panel->hintArrow()->visible());
}

TEST_F(IsoHUDTopLeftTest, TheLockLeavesTheFlagButton) {
    make();
    // The lock covers the quest button and both add buttons, while the flag can still be clicked
    // to answer a finished quest.
    panel->disableButtons();
    EXPECT_TRUE(panel->questBtn()->disabled());
    EXPECT_TRUE(panel->addGoldBtn()->disabled());
    EXPECT_TRUE(panel->addPagesBtn()->disabled());
    EXPECT_FALSE(panel->rewardFlagButton()->disabled());
    EXPECT_EQ(panel->getButton("questBtn"), panel->questBtn()->asset());
    EXPECT_EQ(panel->getButton("other"), nullptr);
}

}  // namespace
}  // namespace qlm::iso

/*
 * Opens the quest details popup over the compiled art and checks its task rows, where their Go
 * buttons lead and how a task is skipped for roses. Requests from the popup to the game go to a
 * Host that records them as short lines of text, in raised for the town HUD and in asked for the
 * rest. The server's answer to a skip is a callback that Host keeps, so a test decides when it
 * arrives, even after the popup has closed. Tests compare these lines with the task objects owned
 * by the quest engine.
 */
#include "qlm/popups/QuestDetailsPopup.h"

#include <gtest/gtest.h>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/quest/QuestDispatcher.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/popups/QuestRewardText.h"
#include "qlm/popups/RewardNamesFake.h"
#include "qlm/popups/events/QuestDetailsSelectEvent.h"
#include "qlm/quest/QLMQuestAction.h"
#include "qlm/quest/QuestTestSupport.h"
#include "qlm/ui/QLMPopupManager.h"
#include "support/CompiledContent.h"
#include "support/TouchDriver.h"

namespace {

using qlm::popups::QuestDetailsPopup;
using qlm::popups::events::QuestDetailsSelectEvent;
using qlm::ui::QLMPopupManager;

// The town HUD and the game around the details, recorded.
class Host : public qlm::popups::QuestDetailsHost {
public:
    // Cuts a fixed prefix of 24 characters off the event type and adds the fields that are set, as
    // in "QUEST_GOTO_STORE", the id, then "iso" and the object. The questID field carries the id
    // of the task, not of the quest. A type shorter than the prefix would make substr throw.
    void raiseOnHud(QuestDetailsSelectEvent& r) override {
        raised.push_back(r.type().substr(24) + " " + r.questID() + (r.sceneID ? " scene " + *r.sceneID : "") +
                         (r.isoID ? " iso " + *r.isoID : "") + (r.bubbles() ? "" : " (not bubbling)"));
    }
    // This answer and the two after it are neutral: no further details popup, no fast claim
    // reported by the host and no town object icon.
    std::shared_ptr<qlm::ui::QLMPopup> makeDetails(const std::string&) override { return nullptr; }
    bool fastClaim(const qlm::ui::QLMPopup&) const override { return false; }
    std::unique_ptr<qlm::popups::TownObjectIcon> townObjectIcon(const std::string&) override {
        return nullptr;
    }
    // Gives the state set by the test whatever scene is asked about; beaconStands does the same
    // for the beacon.
    std::optional<bool> sceneUnlocked(const std::string&) override { return unlocked; }
    void offerScene(const std::string& id, const std::string&, QuestDetailsPopup&) override {
        asked.push_back("offer scene " + id);
    }
    bool beaconStands(const std::string&) override { return beacon; }
    void finishOrStaffBeacon(const std::string& id) override { asked.push_back("beacon " + id); }
    bool hasSocialId() override { return social; }
    void offerSocialLogin() override { asked.push_back("social login"); }
    void disableCurrentPopup() override { asked.push_back("disable log"); }
    int roses() override { return rosesHeld; }
    // Keeps the answer instead of calling it, so a test can look at the task between request and
    // reply. The answers stand in the order of the requests.
    void buyQuestAction(const std::string& taskId, std::function<void(const std::string&)> answer) override {
        asked.push_back("buyQuestAction " + taskId);
        answers.push_back(std::move(answer));
    }
    // Records the price and leaves rosesHeld alone, so the roses change just when a test changes
    // them.
    void takeSkipPrice(int price) override { asked.push_back("take " + std::to_string(price)); }
    void trackSkip(const std::string& taskId, int price) override {
        asked.push_back("track " + taskId + " " + std::to_string(price));
    }
    void showRoses() override { asked.push_back("roses list"); }
    std::vector<std::function<void(const std::string&)>> answers;
    int rosesHeld = 10;

    std::vector<std::string> raised, asked;
    // The defaults describe a player whose Go buttons all lead somewhere: the scene is open, no
    // beacon stands and a social id is present. Go cases override them one at a time.
    std::optional<bool> unlocked = true;
    bool beacon = false, social = true;
};

class QuestDetailsPopupTest : public qlmtest::QuestFixture {
protected:
    void SetUp() override {
        QuestFixture::SetUp();
        // GTEST_SKIP returns from SetUp and the test body is not run, so the tests never meet
        // missing art.
        if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::conf::PellSettings::uiScale = 1;
        tarnwick::ui::UiLibraries::setLibrary("ISO_HUD", qlmtest::compiledLibrary("art/ui/IsoHud_atf.zip"));
        tarnwick::ui::UiLibraries::setLibrary("GENERIC_POPUP",
                                              qlmtest::compiledLibrary("art/ui/GenericPopup_atf.zip"));
        layer = std::make_shared<rt::Sprite>();
        stage.addChild(layer);
        QLMPopupManager::instance().init(layer);
    }
    // Needs the engine to exist. A quest id that cannot be initialised gives null and leaves the
    // popup manager untouched.
    std::shared_ptr<QuestDetailsPopup> open(const std::string& questId) {
        auto popup = std::make_shared<QuestDetailsPopup>(*engine, names, host);
        if (!popup->initialize(questId)) return nullptr;
        QLMPopupManager::instance().showPopup(popup);
        seconds(0.5);
        return popup;
    }
    // The touch goes to the middle of the object's bounds and through the stage, so a hidden
    // button would not answer. The half second covers the opening or closing that follows.
    void tap(const rt::DisplayObject& object) {
        rt::Rect b = object.getBounds(nullptr);
        touch.tap({b.x + b.width / 2, b.y + b.height / 2});
        seconds(0.5);
    }
    void seconds(double s) {
        // Rounded to whole steps of 10 ms: 0.5 s becomes 50 frames.
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) stage.advanceFrame(0.01, nullptr);
    }
    // The first quest of the scripts with a task of that type, and the task's index.
    std::pair<std::string, size_t> questWithTask(const std::string& type) {
        // Searches the loaded scripts by task type, so the Go table need not know quest ids.
        for (const auto& a : engine->actions())
            if (auto* q = dynamic_cast<qlm::quest::QLMQuestAction*>(a.get())) {
                auto tasks = q->tasks();
                for (size_t i = 0; i < tasks.size(); ++i)
                    if (tasks[i]->typeName() == type) return {q->id(), i};
            }
        // An empty id means that no quest has such a task; the index is then meaningless, and
        // callers must test the id first.
        return {};
    }

    rt::Stage stage{1024, 768};
    rt::test::TouchDriver touch{stage};
    std::shared_ptr<rt::Sprite> layer;
    qlmtest::ObjectRewardNames names;
    Host host;
};

// The quest is untouched, so the fill has width 0 and every row offers both Go and Skip without
// the check mark.
TEST_F(QuestDetailsPopupTest, TheDetailsShowTheQuestAndARowPerTask) {
    auto& e = sampleEngine();
    e.enableActions();
    EXPECT_EQ(open("no_such_quest"), nullptr);
    auto popup = open("c1s2");
    ASSERT_TRUE(popup);
    auto* quest = e.getQuestByID("c1s2");
    EXPECT_FALSE(popup->fastClaim());
    EXPECT_EQ(popup->titleTxt()->text(), quest->title());
    EXPECT_EQ(popup->chapterTxt()->text(), "Chapter: " + quest->title());
    EXPECT_EQ(popup->rewardTxt()->text(),
              "Reward: " + qlm::popups::QuestRewardText::makeRewardString(*quest, names));
    EXPECT_NE(popup->descriptionTxt()->text(), "");
    EXPECT_FLOAT_EQ(popup->fill()->width(), 0);
    auto tasks = quest->tasks();
    ASSERT_EQ(popup->rows().size(), tasks.size());
    for (size_t i = 0; i < tasks.size(); ++i) {
        auto& row = *popup->rows()[i];
        // Compares addresses: the row works on the engine's own task and not on a copy, so
        // progress made elsewhere reaches it.
        EXPECT_EQ(&row.questAction(), tasks[i]);
        // Rows start at 182 and follow 85 apart, so the third one, with index 2, stands at 352.
        EXPECT_FLOAT_EQ(row.asset()->y(), 182 + 85 * static_cast<float>(i));
        EXPECT_EQ(row.statusTxt()->text(), tasks[i]->getProgressString());
        EXPECT_TRUE(row.goBtn()->asset()->visible());
        EXPECT_TRUE(row.skipBtn()->asset()->visible());
        EXPECT_FALSE(row.child("CompleteCheck")->visible());
    }
    EXPECT_EQ(popup->getButton("closeBtn"), popup->closeBtn());
    // A name that the popup does not know gives null and not some default button.
    EXPECT_EQ(popup->getButton("quests"), nullptr);
}

TEST_F(QuestDetailsPopupTest, ACompleteTaskShowsTheCheckAndNoButtons) {
    auto& e = sampleEngine();
    e.enableActions();
    // The task is completed before the popup is built, so the row comes up finished from the
    // start.
    e.getAction("c1_tutorial_1_a")->execute();
    auto popup = open("c1_tutorial_1");
    auto& row = *popup->rows().front();
    EXPECT_EQ(row.statusTxt()->text(), "Completed");
    EXPECT_TRUE(row.child("CompleteCheck")->visible());
    EXPECT_FALSE(row.goBtn()->asset()->visible());
    EXPECT_FALSE(row.skipBtn()->asset()->visible());
    // 277 is the width for this finished quest, against 0 for the untouched one.
    EXPECT_FLOAT_EQ(popup->fill()->width(), 277);
    // Finishing a task before opening does not count as a fast claim; the flag is raised when a
    // skip inside the open popup finishes the quest.
    EXPECT_FALSE(popup->fastClaim());
}

// One task type with the state of the game around it. The strings leave out the task's id and
// object, which depend on the scripts; the test fills them in.
struct GoCase {
    const char* name;
    const char* type;
    std::optional<bool> unlocked;
    bool beacon, social;
    const char* raised;  // the request's type and fields after the task's id; empty: none
    const char* asked;   // what the row asked of the game, or empty
    bool answersAgain;
};

TEST_F(QuestDetailsPopupTest, GoRoutesEachTaskTypeToItsPlace) {
    // Go falls silent once it has sent the player away. It keeps answering where the player may
    // come back to the row: a locked scene, a missing social login and a standing beacon, although
    // the beacon also raises a request.
    const GoCase cases[] = {
        {"mastery", "ChapterMasteryAction", true, false, true, "QUEST_GOTO_MAP", "", false},
        {"open scene", "CompleteSceneAction", true, false, true, "QUEST_GOTO_MAP scene", "", false},
        {"locked scene", "CompleteSceneAction", false, false, true, "", "offer scene", true},
        {"place", "PlaceTileAction", true, false, true, "QUEST_GOTO_STORE iso", "", false},
        {"build in the shop", "BuildTileAction", true, false, true, "QUEST_GOTO_STORE iso", "", false},
        {"standing beacon", "BuildTileAction", true, true, true, "QUEST_GOTO_ISO iso", "beacon", true},
        {"visit", "VisitNeighborAction", true, false, true, "QUEST_GOTO_FRIENDS", "disable log", false},
        {"visit unconnected", "VisitNeighborAction", true, false, false, "", "social login", true},
        {"versus", "WinVersusChallengeAction", true, false, true, "QUEST_GOTO_FRIENDS", "disable log", false},
        {"subgroup", "BuildSubgroupAction", true, false, true, "QUEST_GOTO_STORE iso", "", false},
        {"scene mastery", "SceneMasteryAction", true, false, true, "QUEST_GOTO_MAP scene", "", false},
        {"money", "MoneyValueAction", true, false, true, "QUEST_GOTO_ISO", "", false},
        {"return", "ReturnUserAction", true, false, true, "QUEST_GOTO_ISO", "", false},
        {"appeal", "AppealValueAction", true, false, true, "QUEST_GOTO_ISO", "", false},
        {"expand", "ExpandGridAction", true, false, true, "QUEST_GOTO_ISO", "", false},
    };
    auto& e = sampleEngine();
    e.enableActions();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto [questId, index] = questWithTask(c.type);
        ASSERT_FALSE(questId.empty()) << c.type;
        // A fresh Host clears the records of the case before; the three switches must follow it,
        // or they would be reset too.
        host = Host();
        host.unlocked = c.unlocked;
        host.beacon = c.beacon;
        host.social = c.social;
        auto popup = std::make_shared<QuestDetailsPopup>(e, names, host);
        // The popup is initialised but never shown, since routing needs just its rows. For that
        // reason the handler is called directly and the popup is disposed by hand at the end.
        ASSERT_TRUE(popup->initialize(questId));
        auto& row = *popup->rows()[index];
        std::string object = row.questAction().object().value_or("");
        row.onGoClick();
        std::string want = c.raised;
        if (!want.empty()) {
            std::string first = want.substr(0, want.find(' '));
            std::string rest = want.size() > first.size() ? want.substr(first.size() + 1) : "";
            // Puts the task's id after the type and the object after the rest. "QUEST_GOTO_STORE
            // iso" turns into the type, the id, "iso" and the object, while "QUEST_GOTO_MAP" gets
            // just the id.
            want = first + " " + row.questAction().id() + (rest.empty() ? "" : " " + rest + " " + object);
        }
        EXPECT_EQ(host.raised, want.empty() ? std::vector<std::string>{} : std::vector<std::string>{want});
        std::string asked = c.asked;
        // These two requests name their object; the login and the disabled log are recorded
        // without one.
        if (asked == "offer scene" || asked == "beacon") asked += " " + object;
        EXPECT_EQ(host.asked, asked.empty() ? std::vector<std::string>{} : std::vector<std::string>{asked});
        EXPECT_EQ(row.goAnswers(), c.answersAgain);
        size_t before = host.raised.size() + host.asked.size();
        row.onGoClick();
        // A second click must add a record exactly when goAnswers() says the row still responds.
        EXPECT_EQ(host.raised.size() + host.asked.size() > before, c.answersAgain);
        popup->dispose();
    }
}

// Confirming sends the request and tracks it, but takes no roses and completes nothing. The
// server's "NONE" then takes the price, raises the purchase event and completes the task, in this
// popup and in the engine.
TEST_F(QuestDetailsPopupTest, ASkipAsksTheServerAndItsAnswerCompletesTheTaskAndClaimsAtOnce) {
    auto& e = sampleEngine();
    e.enableActions();
    std::vector<std::string> bought;
    subs.push_back(tarnwick::quest::QuestDispatcher::instance().addEventListener(
        qlm::quest::QLMQuestEvent::PURCHASE_QUEST,
        [&](rt::Event& ev) { bought.push_back(static_cast<qlm::quest::QLMQuestEvent&>(ev).action->id()); }));
    auto popup = open("c1s2");
    auto& task = popup->rows().front()->questAction();
    // The price is asserted first because the expected lines "track" and "take" below are written
    // with this 3.
    ASSERT_EQ(task.premiumCost(), 3);
    tap(*popup->rows().front()->skipBtn()->asset());
    auto confirm = std::dynamic_pointer_cast<qlm::popups::BuyQuestSkipPopup>(popup->overlay());
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->cost(), 3);
    EXPECT_EQ(confirm->priceTxt()->text(), "3");
    tap(*confirm->continueBtn()->asset());
    EXPECT_EQ(host.asked,
              (std::vector<std::string>{"buyQuestAction " + task.id(), "track " + task.id() + " 3"}));
    EXPECT_FALSE(task.completed());
    ASSERT_EQ(host.answers.size(), 1u);
    host.answers.front()("NONE");
    EXPECT_EQ(host.asked.back(), "take 3");
    EXPECT_EQ(bought, std::vector<std::string>{task.id()});
    EXPECT_TRUE(e.getAction(task.id())->completed());
    // Read from the quest after the skip, so the test holds whether or not the first task was the
    // last one open. If it was, the popup claims and closes; if not, it stays and the row shows
    // "Completed".
    bool allDone = !e.getQuestByID("c1s2")->hasActiveActions();
    EXPECT_EQ(popup->fastClaim(), allDone);
    EXPECT_EQ(popup->closed(), allDone);
    if (!allDone) {
        EXPECT_EQ(popup->rows().front()->statusTxt()->text(), "Completed");
    }
}

TEST_F(QuestDetailsPopupTest, TooFewRosesOrARefusalOpenTheRosesList) {
    auto& e = sampleEngine();
    e.enableActions();
    auto popup = open("c1s2");
    auto& task = popup->rows().front()->questAction();
    // One rose short of the price of 3. The confirmation still opens, and the shortage is noticed
    // on its continue button, before any request is sent.
    host.rosesHeld = 2;
    tap(*popup->rows().front()->skipBtn()->asset());
    tap(*std::dynamic_pointer_cast<qlm::popups::BuyQuestSkipPopup>(popup->overlay())->continueBtn()->asset());
    EXPECT_EQ(host.asked, std::vector<std::string>{"roses list"});
    host.asked.clear();
    host.rosesHeld = 10;
    tap(*popup->rows().front()->skipBtn()->asset());
    auto confirm = std::dynamic_pointer_cast<qlm::popups::BuyQuestSkipPopup>(popup->overlay());
    tap(*confirm->closeBtn()->asset());
    EXPECT_TRUE(host.asked.empty());
    tap(*popup->rows().front()->skipBtn()->asset());
    tap(*std::dynamic_pointer_cast<qlm::popups::BuyQuestSkipPopup>(popup->overlay())->continueBtn()->asset());
    // One request after three attempts: the first lacked roses, the second was closed at the
    // confirmation and the third went out.
    ASSERT_EQ(host.answers.size(), 1u);
    host.asked.clear();
    // The server may refuse although the host reports 10 roses. The result is the same roses list,
    // with the task left open and no price taken.
    host.answers.front()("INSUFFICIENT_MONEY");
    EXPECT_EQ(host.asked, std::vector<std::string>{"roses list"});
    EXPECT_FALSE(task.completed());
    EXPECT_FALSE(popup->fastClaim());
    // An answer after the popup is gone is dropped.
    tap(*popup->rows().front()->skipBtn()->asset());
    tap(*std::dynamic_pointer_cast<qlm::popups::BuyQuestSkipPopup>(popup->overlay())->continueBtn()->asset());
    ASSERT_EQ(host.answers.size(), 2u);
    QLMPopupManager::instance().closeAllPopups();
    seconds(0.5);
    // Drops the last reference held by the test, so the kept answer has to cope with a popup that
    // no longer exists.
    popup.reset();
    host.answers.back()("NONE");
    // The task belongs to the engine, so the reference is still good after the popup has gone.
    EXPECT_FALSE(task.completed());
}

// While dontDispose is set, dispose() does nothing, which lets a popup be closed and shown again
// later. The flag is cleared here before the real close.
TEST_F(QuestDetailsPopupTest, TheCloseButtonClosesAndTheKeepFlagHoldsTheDispose) {
    auto& e = sampleEngine();
    e.enableActions();
    auto popup = open("c1s2");
    popup->dontDispose = true;
    popup->dispose();
    EXPECT_FALSE(popup->isDisposed());
    popup->dontDispose = false;
    tap(*popup->closeBtn()->asset());
    EXPECT_TRUE(popup->closed());
    EXPECT_NE(QLMPopupManager::instance().currentPopup(), popup);
}

}  // namespace

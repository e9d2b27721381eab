// The quest engine against the local server on loopback: claims, the stored state, and the restore
// against the server's lists at the next login.
#include <gtest/gtest.h>

#include "GameServerFixture.h"
#include "com/tarnwick/quest/QuestDispatcher.h"
#include "com/tarnwick/quest/QuestEvents.h"
#include "com/tarnwick/quest/QuestSerializer.h"
#include "qlm/quest/FakeQuestWorld.h"
#include "qlm/quest/QLMActionResolver.h"
#include "qlm/quest/QLMQuestEngine.h"
#include "qlm/quest/QuestBusEvents.h"

namespace qlmtest {
namespace {

using namespace qlm::quest;
using tarnwick::quest::QuestDispatcher;
using tarnwick::quest::QuestStateEvent;

// The fake world with "completeQuest" sent through the game-server link.
class LinkedQuestWorld : public FakeQuestWorld {
public:
    void completeQuest(const std::string& questId, CompleteQuestAnswer answer) override {
        calls.push_back(questId);
        ++inFlight;
        qlm::services::DatabaseService::instance().call(
            "completeQuest",
            [this, answer](const rt::Value& r, const qlm::services::DatabaseOperation&) {
                --inFlight;
                answer(qlm::services::DatabaseService::errorCodeOf(r), r.get("data2"));
            },
            {questId});
    }
    int inFlight = 0;
};

class QuestEndToEndTest : public GameServerFixture {
protected:
    // A login: the engine built from the server's record, restored, listening and enabled; every
    // published state is stored with "updateStoryProgress".
    QLMQuestEngine& login(double me) {
        engine.reset();
        auto user = figures(me);
        world.serverCompleted = user.completedQuests;
        world.bought = user.questActions;
        world.rewards.clear();
        world.calls.clear();
        world.loadSampleScripts();
        engine = std::make_unique<QLMQuestEngine>(std::make_unique<QLMActionResolver>(), world);
        engine->loadScript();
        engine->loadSavedStateText(user.story ? user.story->storyXml : "");
        engine->enableListeners();
        stored = QuestDispatcher::instance().addEventListener(
            QuestStateEvent::QUEST_STATE_CHANGE, [this](rt::Event& e) {
                last = tarnwick::quest::QuestSerializer::toText(*static_cast<QuestStateEvent&>(e).state);
            });
        engine->enableActions();
        settle();
        return *engine;
    }
    // Sends the last published state and waits for every quest call.
    void settle() {
        ASSERT_TRUE(pollUntil([&] { return world.inFlight == 0; }));
        if (!last.empty()) {
            ASSERT_EQ(codeOf(call("updateStoryProgress", {last})), "NONE");
        }
    }
    void TearDown() override {
        stored.cancel();
        engine.reset();
        GameServerFixture::TearDown();
    }

    LinkedQuestWorld world;
    std::unique_ptr<QLMQuestEngine> engine;
    rt::Subscription stored;
    std::string last;
};

TEST_F(QuestEndToEndTest, AClaimedQuestIsPaidOnceAndItsStateComesBackAtTheNextLogin) {
    link();
    double me = signIn();
    call("completeTutorial");  // the server pays the tutorial's quest only for a tutorial played
    int xp = figures(me).xp;
    auto& e = login(me);
    QuestDispatcher::instance().dispatchEventWith(TutorialQuestEvent::TUTORIAL_COMPLETE);
    ASSERT_TRUE(e.getQuestByID("c1_tutorial_1")->tryToClaimReward());
    settle();
    auto user = figures(me);
    EXPECT_EQ(user.xp, xp + 20);
    EXPECT_EQ(user.completedQuests, std::vector<std::string>{"c1_tutorial_1"});
    ASSERT_TRUE(user.story);
    EXPECT_EQ(user.story->storyXml, last);
    std::string before = last;
    auto& again = login(me);
    EXPECT_TRUE(again.getQuestByID("c1_tutorial_1")->completed());
    EXPECT_TRUE(again.getQuestByID("c1intro")->enabled());
    EXPECT_TRUE(world.calls.empty());
    EXPECT_EQ(figures(me).xp, xp + 20);
    EXPECT_EQ(last, before);
}

TEST_F(QuestEndToEndTest, ServerOnlyAndStoryOnlyCompletionsEndConsistentAndPaidOnce) {
    link();
    double me = signIn();
    // The two quests' tasks done on the server: the tutorial played, the scene's task bought.
    call("completeTutorial");
    ASSERT_EQ(codeOf(call("buyQuestAction", {"c1intro_play"})), "NONE");
    int xp = figures(me).xp, gold = figures(me).gameCurrency;
    // Completed on the server only (the client's state was lost).
    ASSERT_EQ(codeOf(call("completeQuest", {"c1_tutorial_1"})), "NONE");
    // Completed in the story only (its "completeQuest" never arrived).
    ASSERT_EQ(codeOf(call("updateStoryProgress",
                          {"<SavedState><Completed><Action id=\"c1intro\"/></Completed><Enabled/><Progress/>"
                           "</SavedState>"})),
              "NONE");
    auto& e = login(me);
    EXPECT_TRUE(e.getQuestByID("c1_tutorial_1")->completed());
    EXPECT_EQ(world.calls, std::vector<std::string>{"c1intro"});
    EXPECT_EQ(world.rewards, (std::vector<FakeQuestWorld::Reward>{{"xp", "50", "0"}}));
    auto user = figures(me);
    EXPECT_EQ(user.xp, xp + 20 + 50);
    EXPECT_EQ(user.gameCurrency, gold);
    EXPECT_EQ(user.completedQuests, (std::vector<std::string>{"c1_tutorial_1", "c1intro"}));
    login(me);
    EXPECT_TRUE(world.calls.empty());
    EXPECT_TRUE(world.rewards.empty());
    EXPECT_EQ(figures(me).xp, xp + 70);
}

TEST_F(QuestEndToEndTest, ATaskBoughtOnTheServerCompletesAtLoad) {
    link();
    double me = signIn();
    call("updateUser", {0, 50, 1000, 7, false, false});
    ASSERT_EQ(codeOf(call("buyQuestAction", {"c1_tutorial_1_a"})), "NONE");
    auto& e = login(me);
    EXPECT_TRUE(e.getAction("c1_tutorial_1_a")->completed());
    EXPECT_NE(last.find("<Action id=\"c1_tutorial_1_a\"/></Completed>"), std::string::npos) << last;
    EXPECT_TRUE(e.getQuestByID("c1_tutorial_1")->tryToClaimReward());
    settle();
    EXPECT_EQ(figures(me).completedQuests, std::vector<std::string>{"c1_tutorial_1"});
}

}  // namespace
}  // namespace qlmtest

// The quest road from the town on the compiled content, with the game server scripted in process:
// the HUD's quest book opens the log, whose rows open the details and the intro conversation; the
// details' requests and checks go through the root's quest host (a locked scene bought for roses
// and then loaded, a landmark's staffing, a skip's server call and analytics, the roses list that
// the log waits behind).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RootFixture.h"
#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/analytics/Tracker.h"
#include "qlm/hog/HOGEntryScreen.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/IsoHUDEvent.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/popups/BuyRosePopup.h"
#include "qlm/popups/CantAffordPopup.h"
#include "qlm/popups/QuestConversationPopup.h"
#include "qlm/popups/QuestDetailsPopup.h"
#include "qlm/popups/QuestListPopup.h"
#include "qlm/popups/QuestListTile.h"
#include "qlm/popups/SceneSaleConfirmPopup.h"
#include "qlm/popups/StaffingPopup.h"
#include "qlm/popups/events/QuestDetailsSelectEvent.h"
#include "qlm/quest/QLMAction.h"
#include "qlm/quest/QLMQuestAction.h"
#include "qlm/quest/QLMQuestEngine.h"
#include "support/EventRecorder.h"

namespace qlmtest {
namespace {

using qlm::QLMStage;
using qlm::popups::QuestDetailsPopup;
using qlm::popups::QuestListPopup;
using qlm::popups::events::QuestDetailsSelectEvent;
using qlm::ui::QLMPopupManager;

// What the analytics were told, as "category/action/label".
class LabelTracker : public tarnwick::analytics::Tracker {
public:
    // A field the event lacks becomes an empty text while the slashes stay, so an event without a
    // label reads "category/action/".
    void track(tarnwick::analytics::AnalyticsEvent& event, bool) override {
        auto text = [&](const char* key) {
            auto it = event.find(key);
            return it == event.end() ? std::string() : tarnwick::core::propToText(it->second);
        };
        events.push_back(text("category") + "/" + text("action") + "/" + text("label"));
    }
    std::vector<std::string> events;
};

// The helpers report failure by returning null and leave the message to the test. Each test enters
// the town first, since they all go through _root and what it has set up by then.
class QuestRoadEndToEnd : public RootFixture {
protected:
    // The town, then the quest book pressed: the log is up.
    QuestListPopup* openTheLog() {
        auto book = _root->isoHUD()->getButton("questBtn");
        if (!book) return nullptr;
        tapCentreOf(*book);
        // Waits for the log to become the current popup, then lets it settle before anything in it
        // is tapped. The popup is asked for again at the end, so a log that vanished meanwhile
        // comes back as null.
        if (!runUntil([&] { return current<QuestListPopup>() != nullptr; }, 200)) return nullptr;
        runFor(600);
        return current<QuestListPopup>();
    }
    // The details of the quest, made by the root's host and shown over the town.
    std::shared_ptr<QuestDetailsPopup> showDetails(const std::string& questId) {
        // The cast gives null both when the host makes nothing and when it makes another kind of
        // popup. The details are shown here without the log beneath them.
        auto details = std::dynamic_pointer_cast<QuestDetailsPopup>(_root->questHost().makeDetails(questId));
        if (!details) return nullptr;
        QLMPopupManager::instance().showPopup(details);
        runFor(600);
        return details;
    }
    // Neither this nor user() checks for null, so both may be used only after the town has been
    // entered.
    qlm::quest::QLMQuestEngine& engine() { return *_root->questEngine(); }
    qlm::model::User& user() { return *qlm::model::UserManager::instance().user(); }
};

TEST_F(QuestRoadEndToEnd, TheQuestBookOpensTheLogWhoseFirstTapShowsTheIntroOverTheDetails) {
    // A fatal assertion inside a helper only leaves that helper; this wrapper makes it end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    auto* log = openTheLog();
    ASSERT_NE(log, nullptr) << "the quest book opened nothing";
    EXPECT_FALSE(log->modal()) << "the log is shown modal";
    // The first open quest whose intro has not been seen.
    auto rows = log->rows();
    // A quest may have no intro at all, so the pointer is checked before it is asked whether it
    // was completed.
    auto fresh = std::find_if(rows.begin(), rows.end(), [&](const auto& row) {
        auto* intro = engine().getQuestIntroByID(row->questAction().id());
        return row->questAction().enabled() && intro && !intro->completed();
    });
    ASSERT_NE(fresh, rows.end()) << "no open quest with an unseen intro";
    // The id is copied because the row is looked up afresh for the second tap.
    std::string questId = (*fresh)->questAction().id();
    tapCentreOf(*(*fresh)->questRollover()->asset());
    runFor(800);
    auto* details = dynamic_cast<QuestDetailsPopup*>(log->details().get());
    ASSERT_NE(details, nullptr) << "the tap opened no details";
    EXPECT_EQ(details->quest()->id(), questId);
    EXPECT_NE(dynamic_cast<qlm::popups::QuestConversationPopup*>(details->overlay().get()), nullptr)
        << "the intro is not over the details";
    shot("quest_road_intro");

    // Seen once, the intro stays away: a second tap shows the details alone.
    details->overlay()->close();
    // Each close is given time to finish before the next step: first the intro over the details,
    // then the details over the log. Only then can the log be expected to hold no details.
    runFor(800);
    details->close();
    runFor(800);
    ASSERT_EQ(log->details(), nullptr);
    // The begin and end iterators come from separate rows() calls, which is valid only as long as
    // rows() returns a reference to one container.
    auto again = std::find_if(log->rows().begin(), log->rows().end(),
                              [&](const auto& row) { return row->questAction().id() == questId; });
    ASSERT_NE(again, log->rows().end());
    tapCentreOf(*(*again)->questRollover()->asset());
    runFor(800);
    ASSERT_NE(log->details(), nullptr);
    EXPECT_EQ(log->details()->overlay(), nullptr) << "the intro came back";
    shot("quest_road_details");
}

// Go on a task leads out of the popups that hold it: the details free the row and its button
// while the tap is still being handled.
TEST_F(QuestRoadEndToEnd, AQuestsGoTappedLeavesThePopupsForTheTasksPlace) {
    // Past the first quest: the one that sends the player to the first scene is open.
    ASSERT_NO_FATAL_FAILURE(
        enterTheTownAs([](qlm::persist::RemoteUser& u) { u.completedQuests.push_back("c1_tutorial_1"); },
                       [this] { closeWhatTheTownShows(); }));
    // Anything still open over the town has to go before the quest book is pressed, because
    // openTheLog() taps the HUD's button on the stage.
    closeWhatTheTownShows();
    auto* log = openTheLog();
    ASSERT_NE(log, nullptr) << "the quest book opened nothing";
    // A quest with a task whose way is a scene the player has: Go leads to its entry screen.
    auto& host = _root->questHost();
    // A task qualifies when it is unfinished, is one of three scene kinds and names an open scene.
    // A task without an object asks for the scene "", which the host does not know, so the empty
    // answer falls back to false and the task is passed over.
    auto leadsToAScene = [&](qlm::quest::QLMAction* t) {
        std::string type = t->typeName();
        bool scene =
            type == "CompleteSceneAction" || type == "SceneMasteryAction" || type == "StartSceneAction";
        return !t->completed() && scene && host.sceneUnlocked(t->object().value_or("")).value_or(false);
    };
    auto rows = log->rows();
    auto open = std::find_if(rows.begin(), rows.end(), [&](const auto& row) {
        if (!row->questAction().enabled()) return false;
        // The list is kept in a local so that begin and end belong to the same container.
        auto tasks = row->questAction().tasks();
        return std::any_of(tasks.begin(), tasks.end(), leadsToAScene);
    });
    // Collected only for the failure message: each task as quest:type/object, with "(off)" after a
    // quest that is not enabled and "(done)" after a finished task.
    std::string seen;
    for (const auto& row : rows)
        for (auto* t : row->questAction().tasks())
            seen += row->questAction().id() + (row->questAction().enabled() ? "" : "(off)") + ":" +
                    t->typeName() + "/" + t->object().value_or("") + (t->completed() ? "(done) " : " ");
    ASSERT_NE(open, rows.end()) << "no open quest with a task in a scene the player has: " << seen;
    tapCentreOf(*(*open)->questRollover()->asset());
    runFor(800);
    auto* details = dynamic_cast<QuestDetailsPopup*>(log->details().get());
    ASSERT_NE(details, nullptr) << "the tap opened no details";
    // The intro lies over the details only while it has not been seen, so its absence is no
    // failure. When present it has to be closed, or it would stay above the Go button.
    if (auto* intro = dynamic_cast<qlm::popups::QuestConversationPopup*>(details->overlay().get())) {
        tapCentreOf(*intro->closeBtn()->asset());
        runFor(800);
        ASSERT_EQ(details->overlay(), nullptr) << "the intro stayed over the details";
    }
    // The same test that chose the quest now chooses the row, so the tapped Go belongs to a task
    // with an open scene.
    auto task = std::find_if(details->rows().begin(), details->rows().end(),
                             [&](const auto& row) { return leadsToAScene(&row->questAction()); });
    ASSERT_NE(task, details->rows().end());
    tapCentreOf(*(*task)->goBtn()->asset());
    // From here on neither log nor details is touched, since the tap may have released both. Only
    // the popup manager is asked what is showing.
    EXPECT_TRUE(runUntil([&] { return current<qlm::hog::HOGEntryScreen>() != nullptr; }))
        << "Go did not lead to the scene's entry screen; now "
        << (QLMPopupManager::instance().currentPopup()
                ? typeid(*QLMPopupManager::instance().currentPopup()).name()
                : "none");
    EXPECT_EQ(current<QuestListPopup>(), nullptr) << "Go left the quest book open";
}

// The roses question of a task's skip names its price, with the rose beside it.
TEST_F(QuestRoadEndToEnd, ASkipsRosesQuestionShowsThePrice) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    auto details = showDetails("c1s2");
    ASSERT_NE(details, nullptr);
    // A finished task or one without a price has nothing to skip, so the first unfinished task
    // with a cost above zero is taken.
    auto task = std::find_if(details->rows().begin(), details->rows().end(), [](const auto& row) {
        return !row->questAction().completed() && row->questAction().premiumCost() > 0;
    });
    ASSERT_NE(task, details->rows().end()) << "no task with a price to skip";
    // Read before the tap, so the text in the question is checked against the task's own cost.
    int cost = (*task)->questAction().premiumCost();
    tapCentreOf(*(*task)->skipBtn()->asset());
    runFor(800);
    auto* confirm = dynamic_cast<qlm::popups::BuyQuestSkipPopup*>(details->overlay().get());
    ASSERT_NE(confirm, nullptr) << "no roses question over the details";
    shot("quest_road_skip_question");
    auto* price = confirm->priceTxt();
    ASSERT_NE(price, nullptr) << "the question has no price";
    EXPECT_EQ(price->text(), std::to_string(cost));
    // Being on the stage is not enough: a hidden or fully transparent parent hides the price while
    // the price's own flags stay untouched, so the whole chain up to the stage is walked.
    bool shown = price->stage() != nullptr;
    for (const rt::DisplayObject* o = price; o; o = o->parent())
        shown = shown && o->visible() && o->alpha() > 0;
    EXPECT_TRUE(shown) << "the price is not on the screen";
    // Both rectangles are measured in the stage's coordinates, otherwise they could not be
    // compared. With a popup from x 100 and 300 wide, a price at 380 that is 30 wide ends at 410,
    // past 400, and fails. A price of zero width fails too.
    rt::Rect at = price->getBounds(&stage);
    rt::Rect popup = confirm->asset()->getBounds(&stage);
    EXPECT_TRUE(at.width > 0 && at.x >= popup.x && at.x + at.width <= popup.x + popup.width &&
                at.y >= popup.y && at.y + at.height <= popup.y + popup.height)
        << "the price lies outside its question";
}

TEST_F(QuestRoadEndToEnd, TheHostAnswersTheTaskRowsChecksFromThePlayerAndTheCatalogues) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    auto& host = _root->questHost();
    // The balance is changed on the model after the host exists, so the 12 must be read from the
    // player at the time of asking.
    user().premiumCurrency = 12;
    EXPECT_EQ(host.roses(), 12);
    EXPECT_FALSE(host.hasSocialId());
    user().socialId = "100000000000000123456";
    EXPECT_TRUE(host.hasSocialId());

    struct Case {
        const char* scene;
        // Three answers are kept apart: true for an open scene, false for a locked one, and empty
        // for an id the catalogue does not know.
        std::optional<bool> unlocked;
    };
    // The second case shows that the case of the letters in an id does not matter. The last shows
    // that an empty id counts as unknown, not as locked.
    for (const Case& c :
         {Case{"scnrabbithole", true}, Case{"SCNRABBITHOLE", true}, Case{"scnqueensgarden", false},
          Case{"no_such_scene", std::nullopt}, Case{"", std::nullopt}}) {
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(host.sceneUnlocked(c.scene), c.unlocked);
    }
    // Not landmarks, or a landmark not standing in this town.
    for (const char* type : {"Windmill", "teapotHouse", "no_such_object", ""}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(host.beaconStands(type));
    }

    // The offer to connect a social account is the root's request.
    rt::test::EventRecorder heard;
    // The recorder must listen before the offer is made, or the event would pass unheard. One line
    // means the request went out exactly once.
    heard.listen(*_root, QLMStage::FACEBOOK_LOGIN);
    host.offerSocialLogin();
    EXPECT_EQ(heard.lines().size(), 1u);
}

TEST_F(QuestRoadEndToEnd, ALandmarkWaitingForItsStaffOpensItsStaffingPopup) {
    // A placed teapot house, built but for its staff.
    ASSERT_NO_FATAL_FAILURE(enterTheTownAs([](qlm::persist::RemoteUser& u) {
        // The tile is added to the player's record before the town is built from it, so the
        // landmark stands there as a saved one would.
        u.townTiles.push_back(placedObject("teapotHouse", 30, 30, false));
    }));
    auto& host = _root->questHost();
    EXPECT_TRUE(host.beaconStands("teapotHouse"));
    EXPECT_FALSE(host.beaconStands("castleTower")) << "a landmark that is not in the town";
    // The host decides between finishing and staffing by the landmark's state; with staff still
    // lacking, the staffing popup is the expected way.
    host.finishOrStaffBeacon("teapotHouse");
    EXPECT_TRUE(runUntil([&] { return current<qlm::popups::StaffingPopup>() != nullptr; }, 200))
        << "no staffing popup for a landmark short of staff";
    runFor(600);
    shot("quest_road_staffing");
}

TEST_F(QuestRoadEndToEnd, ALockedSceneBoughtFromTheDetailsIsLoadedAtOnce) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    auto details = showDetails("c1s2");
    ASSERT_NE(details, nullptr);
    // Comparing the optional with false demands a scene that is known and locked; an unknown id
    // would give an empty optional and stop the test here.
    ASSERT_EQ(_root->questHost().sceneUnlocked("scnteaparty"), false);
    user().premiumCurrency = 20;
    // The reply is scripted before the tap that sends the call.
    _fake->answer("buyScene", FakeRemoteEndpoint::envelope("NONE"));
    // The question is laid over the popup passed in, which is why it is looked for as the overlay
    // of details and not as the current popup.
    _root->questHost().offerScene("scnteaparty", "c1s2_play", *details);
    runFor(800);
    auto* confirm = dynamic_cast<qlm::popups::SceneSaleConfirmPopup*>(details->overlay().get());
    ASSERT_NE(confirm, nullptr) << "no rose question over the details";
    shot("quest_road_scene_offer");
    tapCentreOf(*confirm->buyBtn()->asset());
    ASSERT_TRUE(runUntil([&] { return _root->hogController() != nullptr; }, 300))
        << "the bought scene was not loaded";
    EXPECT_EQ(_fake->sentCount("buyScene"), 1u);
    // The scene costs 15 roses, so 20 leaves 5; a second deduction would give -10.
    EXPECT_EQ(user().premiumCurrency, 5) << "the scene's price was not taken once";
    EXPECT_TRUE(_root->questHost().sceneUnlocked("scnteaparty").value_or(false));
}

TEST_F(QuestRoadEndToEnd, TooFewRosesForASceneLeadToTheRosesListAndTheLogWaitsForIt) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    auto* log = openTheLog();
    ASSERT_NE(log, nullptr);
    // Holding a share keeps the object alive even if the manager lets go of it. isDisposed() can
    // then still be asked, and the address cannot be reused by another log when the pointers are
    // compared below.
    auto kept = std::dynamic_pointer_cast<QuestListPopup>(QLMPopupManager::instance().currentPopup());
    // The details of a quest over the log, as a row opens them.
    auto details = std::dynamic_pointer_cast<QuestDetailsPopup>(_root->questHost().makeDetails("c1s2"));
    ASSERT_NE(details, nullptr);
    // The details are hung on the log instead of being shown through showDetails(), so the chain
    // is the log, the details, then the question, and leaving for the roses list has to deal with
    // all of it.
    log->addOverlay(details);
    runFor(800);
    // Five roses against a price of 15: the buy button must end in the notice, and no "buyScene"
    // may reach the server.
    user().premiumCurrency = 5;
    _root->questHost().offerScene("scnteaparty", "c1s2_play", *details);
    runFor(800);
    auto* confirm = dynamic_cast<qlm::popups::SceneSaleConfirmPopup*>(details->overlay().get());
    ASSERT_NE(confirm, nullptr);
    tapCentreOf(*confirm->buyBtn()->asset());
    runFor(800);
    auto* cantAfford = dynamic_cast<qlm::popups::CantAffordPopup*>(details->overlay().get());
    ASSERT_NE(cantAfford, nullptr) << "no can't-afford notice";
    tapCentreOf(*cantAfford->continueBtn()->asset());
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::BuyRosePopup>() != nullptr; }, 300))
        << "the roses list never opened";
    EXPECT_EQ(_fake->sentCount("buyScene"), 0u);
    EXPECT_FALSE(kept->isDisposed()) << "the log was released behind the roses list";
    shot("quest_road_roses");
    current<qlm::popups::BuyRosePopup>()->close();
    // The pointer comparison asks for the very same log, not a new one opened in its place.
    ASSERT_TRUE(runUntil([&] { return current<QuestListPopup>() == kept.get(); }, 300))
        << "the log did not come back after the roses list";

    // A refused skip's roses step: the same list, the same wait.
    _root->questHost().showRoses();
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::BuyRosePopup>() != nullptr; }, 300));
    EXPECT_FALSE(kept->isDisposed());
    current<qlm::popups::BuyRosePopup>()->close();
    EXPECT_TRUE(runUntil([&] { return current<QuestListPopup>() == kept.get(); }, 300));
}

TEST_F(QuestRoadEndToEnd, ASkipIsSentTrackedAndAnsweredWithTheServersCode) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    auto tracker = std::make_shared<LabelTracker>();
    // The tracker joins before the first skip, so anything tracked during the loop is counted at
    // the end as well.
    tarnwick::analytics::Analytics::instance().addTracker(tracker);
    auto& host = _root->questHost();
    struct Case {
        const char* code;
    };
    // One accepted and one refused skip: the host must pass the server's code on unchanged in both
    // cases.
    for (const Case& c : {Case{"NONE"}, Case{"NOT_ENOUGH_PREMIUM"}}) {
        SCOPED_TRACE(c.code);
        _fake->answer("buyQuestAction", FakeRemoteEndpoint::envelope(c.code));
        // Fresh in each pass, so the answer to the first code cannot satisfy the wait for the
        // second.
        std::optional<std::string> answered;
        // The count runs over the whole test, so the difference shows that this pass sent exactly
        // one call.
        size_t before = _fake->sentCount("buyQuestAction");
        host.buyQuestAction("c1s2_play", [&](const std::string& code) { answered = code; });
        ASSERT_TRUE(runUntil([&] { return answered.has_value(); }, 200)) << "the skip was never answered";
        EXPECT_EQ(*answered, c.code);
        EXPECT_EQ(_fake->sentCount("buyQuestAction") - before, 1u);
    }
    user().premiumCurrency = 10;
    // Taking the price is a step of its own, apart from the server call: 10 roses less 3 leaves 7
    // on the model.
    host.takeSkipPrice(3);
    EXPECT_EQ(user().premiumCurrency, 7);
    host.trackSkip("c1s2_play", 3);
    // The label is the task's id, and the price is not part of the compared text. A count of one
    // also shows that the two buyQuestAction() calls above did not track this skip themselves.
    EXPECT_EQ(std::count(tracker->events.begin(), tracker->events.end(), "Economy/Skip Quest/c1s2_play"), 1);
}

}  // namespace
}  // namespace qlmtest

// The game root's routing from the town on the compiled content, with the game server scripted in
// process: the HUD's requests to the shop, the satchel and the friends screen, a taken object's
// placement, the quest claims and the chapter's end, the level-up behind a loading screen, the
// daily sale pack and its purchase outcomes, and the sponsored ink offer's opportunity.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RootFixture.h"
#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/analytics/Tracker.h"
#include "com/tarnwick/iso/IsoPlacementController.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/RootLoadingScreen.h"
#include "qlm/events/UserEvent.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/IsoHUDEvent.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/ChapterCompletePopup.h"
#include "qlm/popups/FriendsPopup.h"
#include "qlm/popups/InventoryPopup.h"
#include "qlm/popups/LevelUpPopup.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/popups/QuestConversationPopup.h"
#include "qlm/popups/SalesPackPopup.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/popups/ShopPopup.h"
#include "qlm/popups/events/QuestDetailsSelectEvent.h"
#include "qlm/popups/events/ShopEvent.h"
#include "qlm/popups/events/VisitFriendEvent.h"
#include "qlm/quest/QLMQuestAction.h"
#include "qlm/quest/QLMQuestEngine.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMTextField.h"
#include "support/EventRecorder.h"

namespace qlmtest {
namespace {

using qlm::QLMStage;
using qlm::ui::QLMPopupManager;

// What the analytics were told, as "category/action".
class ActionTracker : public tarnwick::analytics::Tracker {
public:
    // An event is read as a key-to-value map. A key it lacks becomes empty text instead of an
    // error, so an event with no category is kept as "/action". The second argument plays no part
    // in what is recorded.
    void track(tarnwick::analytics::AnalyticsEvent& event, bool) override {
        auto text = [&](const char* key) {
            auto it = event.find(key);
            return it == event.end() ? std::string() : tarnwick::core::propToText(it->second);
        };
        actions.push_back(text("category") + "/" + text("action"));
    }
    // Matches the whole "category/action" text exactly, so callers must pass both halves joined by
    // the slash.
    int count(const std::string& action) const {
        return static_cast<int>(std::count(actions.begin(), actions.end(), action));
    }
    // Kept in arrival order with repeats, since count() relies on repeats to tell once from twice.
    // A test with several cases clears it between them.
    std::vector<std::string> actions;
};

// Shared by the routing tests: requests are raised as events on the HUD's display object instead
// of by taps, so a test covers what the root does with a request and not where the button stands.
class ScreenRoutingEndToEnd : public RootFixture {
protected:
    void raiseOnHud(const std::string_view type, std::optional<std::string> isoId = std::nullopt) {
        qlm::iso::IsoHUDEvent request(std::string(type), true, false, std::move(isoId));
        _root->isoHUD()->asset()->dispatchEvent(request);
    }
    // Also gives the game 600 ms to run on, so that a later current<>() does not find a popup that
    // is still closing. Some tests lean on that time for other work to finish too.
    void closeAll() {
        QLMPopupManager::instance().closeAllPopups(true);
        runFor(600);
    }
};

// A plain TEST: getChapterWrap is static and needs no running root.
TEST(ChapterWrap, OnlyCDigitsWrapClosesAChapter) {
    struct Case {
        const char* id;
        int chapter;
    };
    // The near misses each break one part of the pattern: a trailing letter, a letter before or
    // after the digits, no digits, a cut-off ending, a capital C, a leading letter. The
    // eleven-digit number is beyond a 32-bit int and must give -1 too, not a wrapped value or an
    // exception.
    for (const Case& c :
         {Case{"c1wrap", 1}, Case{"c3wrap", 3}, Case{"c12wrap", 12}, Case{"c3wrapx", -1}, Case{"cx3wrap", -1},
          Case{"c3xwrap", -1}, Case{"cwrap", -1}, Case{"c3wra", -1}, Case{"C3wrap", -1}, Case{"xc3wrap", -1},
          Case{"c99999999999wrap", -1}, Case{"", -1}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(QLMStage::getChapterWrap(c.id), c.chapter);
    }
}

TEST_F(ScreenRoutingEndToEnd, TheShopsTakenObjectIsPlacedInBuildModeAndPricedFromTheCatalogue) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    auto town = qlm::model::GameNeighbours::instance().townObject("Windmill");
    ASSERT_TRUE(town.has_value()) << "the player model prices no town object";
    EXPECT_EQ(town->cost, 400);

    struct Case {
        std::string_view take;
        std::string_view mode;
    };
    // Both ways of taking the object go through the same steps and must differ only in the
    // placement mode: a purchase is still to be paid for, an object from the store is already
    // owned.
    for (const Case& c :
         {Case{qlm::popups::events::ShopEvent::BUY_ISO_OBJECT, qlm::iso::QLMIsoEngine::PURCHASE},
          Case{qlm::popups::events::ShopEvent::GET_ISO_OBJECT_FROM_STORE,
               qlm::iso::QLMIsoEngine::INVENTORY}}) {
        SCOPED_TRACE(std::string(c.take));
        raiseOnHud(qlm::iso::IsoHUDEvent::SHOP_CLICK);
        ASSERT_TRUE(runUntil([&] { return current<qlm::popups::ShopPopup>() != nullptr; }, 200))
            << "the shop never opened";
        runFor(300);
        shot("routing_shop");
        qlm::popups::events::ShopEvent taken(c.take, "Windmill");
        // As a panel's take does: the event, then the shop closes.
        auto* shop = current<qlm::popups::ShopPopup>();
        // The shop pointer is not owned here and is used only before the frames run again, since
        // closing may take the popup away.
        shop->dispatchEvent(taken);
        shop->close();
        runFor(600);
        auto& engine = *_root->isoGame()->isoEngine();
        EXPECT_EQ(_root->isoHUD()->mode(), qlm::iso::IsoHUD::BUILD_MODE);
        EXPECT_EQ(engine.placementMode, c.mode);
        // Fatal, because the next line dereferences the controller.
        ASSERT_NE(engine.placementController(), nullptr);
        EXPECT_TRUE(engine.placementController()->inPlacement()) << "no object follows the pointer";
        shot("routing_placement");
        // Ends the placement so that the second case starts with nothing following the pointer.
        engine.cancelSelected();
        closeAll();
    }
}

TEST_F(ScreenRoutingEndToEnd, TheSatchelAndTheFriendsScreenOpenFromTheHud) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    raiseOnHud(qlm::iso::IsoHUDEvent::INVENTORY_CLICK);
    EXPECT_TRUE(runUntil([&] { return current<qlm::popups::InventoryPopup>() != nullptr; }, 200));
    shot("routing_satchel");
    closeAll();

    // The permission step opens the screen whatever its answer.
    raiseOnHud(qlm::iso::IsoHUDEvent::FRIENDS_CLICK);
    // The bound is in frames of 20 ms: 500 allow ten seconds of game time where the satchel has
    // four, because the permission step comes before the screen.
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::FriendsPopup>() != nullptr; }, 500))
        << "the friends screen never opened";
    shot("routing_friends");

    // A visit asked for on the screen loads the friend's town; home brings the screen back.
    qlm::persist::QLMFriend bo;
    // Only the id is checked afterwards, as the neighbour whose town is loaded.
    bo.id = 88;
    bo.firstName = "Bo";
    bo.displayName = "Bo B";
    qlm::popups::events::VisitFriendEvent visit(qlm::popups::events::VisitFriendEvent::VISIT_FRIEND, bo);
    current<qlm::popups::FriendsPopup>()->asset()->dispatchEvent(visit);
    // The 600 ms inside this call are also the time the visit has to load the friend's town; the
    // checks below have no wait of their own.
    closeAll();
    ASSERT_TRUE(_root->isoGame()->curNeighbor().has_value());
    EXPECT_EQ(_root->isoGame()->curNeighbor()->id, 88);
    EXPECT_EQ(_root->isoHUD()->mode(), qlm::iso::IsoHUD::VISIT_MODE);
    EXPECT_EQ(_fake->sentCount("visitFriend"), 1u);
    shot("routing_visit");
    // Clears whatever came up over the friend's town, so that a friends screen found below can
    // only be one that going home opened.
    closeAll();

    raiseOnHud(qlm::iso::IsoHUDEvent::HOME_CLICK);
    EXPECT_TRUE(runUntil([&] { return current<qlm::popups::FriendsPopup>() != nullptr; }, 500))
        << "the friends screen did not open again at home";
    EXPECT_FALSE(_root->isoGame()->curNeighbor().has_value());
    EXPECT_EQ(_root->isoHUD()->mode(), qlm::iso::IsoHUD::ISO_MODE);
}

TEST_F(ScreenRoutingEndToEnd, OnlyAPaidClaimOfAWrapQuestEndsTheChapter) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    rt::test::EventRecorder heard;
    // Listening starts before the first claim and is never cleared, so the single line expected at
    // the end covers both claims together.
    heard.listen(*_root, QLMStage::CHAPTER_COMPLETE_EVENT);
    qlm::popups::events::QuestDetailsSelectEvent claim(
        qlm::popups::events::QuestDetailsSelectEvent::SUBGROUP_CLAIM, "c1wrap", true);
    _root->isoHUD()->asset()->dispatchEvent(claim);
    // Proving that nothing happens needs a fixed stretch of time; there is no condition to wait
    // for.
    runFor(600);
    EXPECT_TRUE(heard.lines().empty()) << ::testing::PrintToString(heard.lines());
    EXPECT_EQ(shown<qlm::popups::ChapterCompletePopup>(), 0) << "a chapter ended on a claim with open tasks";

    // With its tasks done the claim pays: the closing conversation, then the chapter's popup.
    auto* quest = _root->questEngine()->getQuestByID("c1wrap");
    ASSERT_NE(quest, nullptr);
    quest->enable();
    for (const auto& task : quest->children()) {
        task->enable();
        task->executeNoServerCall();
    }
    // The very same claim as before: only the state of the quest's tasks has changed, so that
    // state alone decides the outcome.
    _root->isoHUD()->asset()->dispatchEvent(claim);
    runFor(600);
    EXPECT_TRUE(quest->completed());
    EXPECT_EQ(heard.lines().size(), 1u);
    ASSERT_NE(current<qlm::popups::QuestConversationPopup>(), nullptr) << "the outro comes first";
    // The chapter's popup counts as shown while it waits behind the conversation, but current<>()
    // would not return it. That is why it is looked up in the manager's queue.
    ASSERT_EQ(shown<qlm::popups::ChapterCompletePopup>(), 1);
    const auto& queue = QLMPopupManager::instance().popupQueue();
    auto chapter = std::find_if(queue.begin(), queue.end(), [](const auto& p) {
        return dynamic_cast<qlm::popups::ChapterCompletePopup*>(p.get()) != nullptr;
    });
    ASSERT_NE(chapter, queue.end());
    // The static cast is sound because the search matched this entry by dynamic_cast. Chapter 1
    // comes from the id "c1wrap".
    EXPECT_EQ(static_cast<qlm::popups::ChapterCompletePopup&>(**chapter).chapter(), 1);
    shot("routing_chapter_end");
}

TEST_F(ScreenRoutingEndToEnd, ALevelUpBehindALoadingScreenShowsOnceWhenItCloses) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    auto& users = qlm::model::UserManager::instance();
    _root->startLoadingScreen("iso", "");
    ASSERT_TRUE(QLMStage::loadingScreen()->isLoading());
    // Raised twice on purpose: the root has to remember that a level-up is due, not how many, so
    // one popup is expected afterwards and not two.
    users.dispatchEventWith(qlm::events::UserEvent::LEVEL_UP);
    users.dispatchEventWith(qlm::events::UserEvent::LEVEL_UP);
    runFor(200);
    EXPECT_EQ(shown<qlm::popups::LevelUpPopup>(), 0) << "a popup behind the loading screen";
    _root->endLoadingScreen();
    ASSERT_TRUE(runUntil([&] { return !QLMStage::loadingScreen()->isLoading(); }));
    runFor(600);
    EXPECT_EQ(shown<qlm::popups::LevelUpPopup>(), 1);
}

TEST_F(ScreenRoutingEndToEnd, TheSocialAccountsChangeReachesTheRootAndTheSceneScreens) {
    startScripted();
    rt::test::EventRecorder heard;
    heard.listen(*_root, QLMStage::SOCIAL_USER_UPDATED);
    heard.listen(qlm::popups::ScreenNeighbours::instance(),
                 qlm::popups::ScreenNeighbours::SOCIAL_USER_UPDATED);
    qlm::model::GameNeighbours::instance().announce(QLMStage::SOCIAL_USER_UPDATED);
    // Both sources write to one recorder, so two lines stand for one from the root and one from
    // the scene screens; a failure prints them to show which spoke.
    EXPECT_EQ(heard.lines().size(), 2u) << ::testing::PrintToString(heard.lines());
    heard.clear();
    qlm::model::GameNeighbours::instance().announce(QLMStage::PURCHASE_EVENT);
    EXPECT_TRUE(heard.lines().empty()) << "another announcement reached the scene screens";
}

class DailySale : public ScreenRoutingEndToEnd {
protected:
    // The town with the sale's answer scripted; the store's purchase is held for the case to answer.
    void enterWithSale(const std::string& pack) {
        startScripted();
        // The answers are scripted before play starts, so that the sign-in and the sale request
        // already meet them.
        _fake->always("login", player(true, {"q_ch1_intro"}));
        _fake->always("getDailySale", FakeRemoteEndpoint::envelope("NONE", rt::Value(pack)));
        ASSERT_NO_FATAL_FAILURE(playFromThePrompt());
        ASSERT_TRUE(runUntil([&] { return QLMStage::loadingScreen()->enterButtonVisible(); }));
        qlm::popups::PurchaseRoot::instance().purchaseItem =
            [this](const std::string& item, halcyra::platform::PaymentHandler::Callback answer) {
                bought.push_back(item);
                storeAnswer = std::move(answer);
            };
        runFor(500);
        tapCentreOf(*QLMStage::loadingScreen()->enterButtonDisplay());
        ASSERT_TRUE(runUntil([&] { return !QLMStage::loadingScreen()->isLoading(); }));
        runFor(600);
    }
    // Every item asked of the store, in order; comparing the whole list also proves that one tap
    // did not ask twice.
    std::vector<std::string> bought;
    // Empty until a purchase is asked for, so a test must check `bought` before calling it.
    halcyra::platform::PaymentHandler::Callback storeAnswer;
};

TEST_F(DailySale, APackTheCatalogueLacksShowsNothing) {
    ASSERT_NO_FATAL_FAILURE(enterWithSale("NoSuchPack"));
    // Shows that the sale was really asked for, so the missing popup is due to the unknown pack
    // and not to a request never sent.
    EXPECT_EQ(_fake->sentCount("getDailySale"), 1u);
    EXPECT_EQ(shown<qlm::popups::SalesPackPopup>(), 0);
    EXPECT_FALSE(_root->packItem().has_value());
}

TEST_F(DailySale, EveryPurchaseAnswerClearsTheFlagAndOnlyAVerifiedOneIsRedeemed) {
    struct Case {
        const char* name;
        rt::Value answer;
        bool failed;
    };
    // The three shapes of answer: no result at all, a nested result that is not "OK", and a nested
    // "OK" carrying the token and item to redeem.
    const Case cases[] = {
        {"failed before verification", rt::Value::object({}), true},
        {"refused by the platform",
         rt::Value::object({{"result", rt::Value::object({{"result", "FAILED"}})}}), true},
        {"verified",
         rt::Value::object(
             {{"result",
               rt::Value::object({{"result", "OK"}, {"token", "t-1"}, {"item", "DailySaleExplorer"}})}}),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case plays a fresh start. The root is stopped before its storage is swapped, and
        // the new storage file is named after the case so that nothing remembered from the
        // previous one can hold back the offer.
        stopRoot();
        bought.clear();
        storeAnswer = {};
        _storage = std::make_unique<rt::LocalStorage>(_dir / (std::string(c.name) + ".json"));
        ASSERT_NO_FATAL_FAILURE(enterWithSale("DailySaleExplorer"));
        ASSERT_TRUE(runUntil([&] { return current<qlm::popups::SalesPackPopup>() != nullptr; }, 300))
            << "the pack was never offered";
        shot("routing_daily_sale");
        current<qlm::popups::SalesPackPopup>()->onBuy();
        runFor(600);
        ASSERT_EQ(bought, std::vector<std::string>{"DailySaleExplorer"});
        EXPECT_TRUE(_root->purchasePopupShowing());
        // Taken just before the answer, so the difference below counts only the redeems this
        // answer caused.
        size_t redeemsBefore = _fake->sentCount("redeemToken2");
        storeAnswer(c.answer);
        runFor(600);
        EXPECT_FALSE(_root->purchasePopupShowing()) << "the flag stays set";
        // Another small popup, or none, may be up after a verified purchase, so only the localized
        // failure title counts as a failure notice.
        auto* message = current<qlm::ui::GenericSmallPopup>();
        bool failedShown = message && message->titleTxt() &&
                           message->titleTxt()->text() ==
                               tarnwick::utils::Localization::instance().getString("PURCHASE_FAILED");
        EXPECT_EQ(failedShown, c.failed);
        EXPECT_EQ(_fake->sentCount("redeemToken2") - redeemsBefore, c.failed ? 0u : 1u);
    }
}

TEST_F(ScreenRoutingEndToEnd, TheSponsoredInkOpportunityIsCountedOnlyBelowASceneOfInk) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    auto tracker = std::make_shared<ActionTracker>();
    tarnwick::analytics::Analytics::instance().addTracker(tracker);
    auto& user = *qlm::model::UserManager::instance().user();
    // The two sides of the limit: with 9 ink the opportunity is counted once, with 10 not at all.
    for (int ink : {9, 10}) {
        SCOPED_TRACE(ink);
        tracker->actions.clear();
        user.setEnergy(ink);
        // Reloading the town is what makes the root look at the ink again; the record was cleared
        // first so that only this reload is counted.
        _root->reloadIso();
        runFor(200);
        EXPECT_EQ(tracker->count("Game/Incentivized Ad Opportunity"), ink < 10 ? 1 : 0);
        EXPECT_EQ(tracker->count("Game/Incentivized Ad Offered"), 0) << "no provider offers anything";
    }
}

}  // namespace
}  // namespace qlmtest

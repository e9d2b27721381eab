// The debug cheats in the whole game, headless on the manual clock: on the development host name
// (a loopback name with "-dev" in it) the game runs in debug mode, the login brings the cheats and
// their console button, and the commands reach quillmere-server in development mode; on the plain
// loopback address neither exists.
#include <gtest/gtest.h>

#include "RootFixture.h"
#include "com/tarnwick/debug/Console.h"
#include "qlm/QLMConfig.h"
#include "qlm/data/MessageLibrary.h"
#include "qlm/debug/AndroidUserCheats.h"
#include "qlm/debug/CheatButton.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/LevelUpPopup.h"
#include "qlm/ui/GenericSmallPopup.h"

namespace qlmtest {
namespace {

using qlm::QLMStage;
using tarnwick::debug::Console;

// Drives the debug cheats through the console of a running game and checks both ends: what the
// player's model and popups show, and what the server holds or was asked. A test picks the
// development host first, then starts the root and signs in, since the cheats and their button
// come with the login. Commands are typed as console lines. Their effect is then read from the
// user, from a separate query to the server, or from the logs of requests.
class CheatsEndToEnd : public RootFixture {
protected:
    // Call it before the root is started: it sets a hook that fills in the environment. The port
    // is read when the hook runs, not here.
    void onTheDevHost() {
        configureRoot = [this](QLMStage::Environment& env) {
            env.platformHost = "quillmere-dev.localhost:" + std::to_string(_server->port());
            env.gameHost = env.platformHost;
        };
    }
    // The player as the development server holds it.
    qlm::persist::RemoteUser serverState(double id) {
        // The query has its own remote object and channel set, so it asks the server directly
        // instead of trusting the game's copy of the user. It shares the game's HTTP client.
        rt::RemoteObject state("qlmTest", {"userState"});
        auto channels = std::make_shared<rt::ChannelSet>(*_http);
        channels->addChannel("control", _server->baseUrl() + "/qlm-service/amf");
        state.setChannelSet(channels);
        std::optional<rt::Value> answer;
        auto sub = state.addEventListener(rt::ResultEvent::RESULT, [&](rt::Event& e) {
            answer = static_cast<rt::ResultEvent&>(e).result();
        });
        state.getOperation("userState")->send({id});
        // Waits on the HTTP client by hand, without running the game's clock, and gives up after
        // 20000 turns.
        for (int i = 0; i < 20000 && !answer; ++i) {
            _http->wait(2);
            _http->poll();
        }
        // An ASSERT can't be used in a function that returns a value, so a missing answer is
        // recorded as a failure and an empty value is converted instead.
        EXPECT_TRUE(answer) << "fixture: no answer to userState";
        return rt::fromValue<qlm::persist::RemoteUser>(answer.value_or(rt::Value()));
    }
    // Types the line into the console and runs until `done` holds (the answers may take a while).
    template <class Pred>
    bool type(const std::string& line, Pred done) {
        Console::instance().runLine(line);
        return runUntil(done, 1500);
    }
    // For commands with no condition to wait for: the game gets a fixed 400 to act, and the caller
    // checks afterwards.
    void type(const std::string& line) {
        Console::instance().runLine(line);
        runFor(400);
    }
    static int count(const std::vector<std::string>& log, const std::string& op) {
        return static_cast<int>(std::count(log.begin(), log.end(), op));
    }
    static qlm::model::User* user() { return qlm::model::UserManager::instance().user(); }
    // Entries without an item are skipped, the first match counts, and an item not held gives 0.
    static int held(const qlm::persist::RemoteUser& u, const std::string& itemId) {
        for (auto& e : u.items)
            if (e.item && e.item->internalId == itemId) return e.quantity;
        return 0;
    }
};

TEST_F(CheatsEndToEnd, OnTheDevHostTheCommandsChangeTheGameAndTheServer) {
    onTheDevHost();
    startRoot();
    ASSERT_NO_FATAL_FAILURE(playFromThePrompt());
    ASSERT_TRUE(runUntil([] { return user() && qlm::model::UserManager::instance().userCheats; }))
        << "the login on the development host brought no cheats";
    EXPECT_TRUE(qlm::QLMConfig::DEBUG_MODE);
    for (const auto& name : qlm::debug::AndroidUserCheats::commandNames()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Console::instance().hasCommand(name));
    }
    ASSERT_EQ(stage.nativeOverlay().numChildren(), 1);
    // The cast is to a reference, so cheats of another type throw here instead of giving a null
    // pointer.
    auto* button =
        dynamic_cast<qlm::debug::AndroidUserCheats&>(*qlm::model::UserManager::instance().userCheats)
            .button();
    ASSERT_NE(button, nullptr);
    // The bounds are taken in the overlay's coordinates; a button at x 10 and 40 wide is tapped at
    // 30.
    rt::Rect r = button->asset()->getBounds(&stage.nativeOverlay());
    rt::Point centre{r.x + r.width / 2, r.y + r.height / 2};
    touch.tap(centre);
    EXPECT_TRUE(Console::instance().active()) << "the button opens the console";
    touch.tap(centre);
    EXPECT_FALSE(Console::instance().active());
    double me = user()->userId;

    // "level 5": the player sees level 5 and the popup waits for the town (the first scene runs).
    ASSERT_NO_FATAL_FAILURE(waitForTheFirstScene());
    type("level 5");
    EXPECT_EQ(user()->level(), 5);
    EXPECT_TRUE(_root->levelUpInIso());
    // Each check of the condition sends a new query and waits for its answer, hence the lower
    // limit of 200.
    EXPECT_TRUE(runUntil([&] { return serverState(me).xp == user()->xp; }, 200)) << "the server's experience";

    EXPECT_TRUE(type("gold 4321", [&] { return serverState(me).gameCurrency == 4321; }));
    ASSERT_TRUE(type("gems 2", [] { return user()->getUserItemByName("Deed") != nullptr; }))
        << "the given gems never reached the player";
    // Had the answer been added to a count already at 2, this would read 4.
    EXPECT_EQ(user()->getUserItemByName("Deed")->quantity, 2) << "the server's count replaces the player's";
    EXPECT_EQ(held(serverState(me), "Deed"), 2);

    // The log's size is compared, so a request of whatever kind during the command would show.
    auto before = serverLog();
    type("addMessages 3");
    EXPECT_EQ(serverLog().size(), before.size()) << "fake messages go to no server";
    const auto& messages = qlm::data::MessageLibrary::instance().messages();
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages.back().id, 1002);

    qlm::ui::GenericSmallPopup* saved = nullptr;
    // The popup may lie over another one, so the chain of overlays is walked from the current
    // popup down to the first match. `saved` is declared outside because the checks below use it
    // after the wait.
    auto savedPopup = [&] {
        auto* p = dynamic_cast<qlm::ui::QLMPopup*>(qlm::ui::QLMPopupManager::instance().currentPopup().get());
        for (; p && !saved; p = p->overlay().get()) saved = dynamic_cast<qlm::ui::GenericSmallPopup*>(p);
        return saved != nullptr;
    };
    ASSERT_TRUE(type("saveUser", savedPopup)) << "no popup after the save";
    EXPECT_EQ(saved->titleTxt()->text(), "User Saved");
    // Without the cast a user id of 42 would be printed as "42.000000".
    EXPECT_EQ(saved->messageTxt()->text(),
              "User ID: " + std::to_string(static_cast<int64_t>(me)) + "\nPlease refresh to continue.");

    // Counts are at least one, not exact, because several commands may send the same operation.
    auto log = serverLog();
    for (const char* op : {"updateUser", "cheatGiveItems", "saveUser"}) EXPECT_GE(count(log, op), 1) << op;
}

TEST_F(CheatsEndToEnd, ReloadRunsTheStartAgainAndClearAutoLoginAsksForTheLoginAgain) {
    onTheDevHost();
    startRoot();
    ASSERT_NO_FATAL_FAILURE(playFromThePrompt());
    ASSERT_TRUE(runUntil([] { return user() && qlm::model::UserManager::instance().userCheats; }));
    // Counted after the first sign-in, so that the reload is measured as a difference: with one
    // login so far, the wait below ends at two.
    auto log = serverLog();
    int settings = count(log, "getSettings"), logins = count(log, "login");

    type("reload");
    ASSERT_TRUE(runUntil([&] { return count(serverLog(), "login") == logins + 1; }, 1500))
        << "the reload did not sign in again";
    EXPECT_EQ(count(serverLog(), "getSettings"), settings + 1);
    // The server logs the login before the game has dealt with its answer, so the cheats get a
    // wait of their own.
    ASSERT_TRUE(runUntil([] { return qlm::model::UserManager::instance().userCheats != nullptr; }));
    EXPECT_EQ(stage.nativeOverlay().numChildren(), 1) << "the new cheats' button replaced the old one";

    type("clearAutoLogin");
    EXPECT_FALSE(_storage->get("quillmereState", "signedIn"));
    type("reload");
    EXPECT_TRUE(runUntil([&] { return current<qlm::popups::FirstTimeSelectionPopup>() != nullptr; }, 1500))
        << "without the remembered login the start asks again";
}

TEST_F(CheatsEndToEnd, InTheTownLevelFiveShowsTheLevelUpPopup) {
    onTheDevHost();
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    ASSERT_TRUE(qlm::model::UserManager::instance().userCheats);
    // Forgets what entering the town sent, so that the single updateUser below belongs to the
    // command.
    _fake->sent.clear();
    type("level 5");
    auto* popup = current<qlm::popups::LevelUpPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->level(), 5);
    ASSERT_EQ(_fake->sentCount("updateUser"), 1u);
}

// The host is left as the fixture sets it, the one difference in setup from the test above.
TEST_F(CheatsEndToEnd, OutsideDebugModeNoCommandAndNoButton) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    EXPECT_FALSE(qlm::QLMConfig::DEBUG_MODE);
    EXPECT_FALSE(qlm::model::UserManager::instance().userCheats);
    EXPECT_EQ(stage.nativeOverlay().numChildren(), 0);
    for (const auto& name : qlm::debug::AndroidUserCheats::commandNames()) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Console::instance().hasCommand(name));
    }
    int gold = user()->gameCurrency;
    _fake->sent.clear();
    Console::instance().onKeyDown(Console::DEFAULT_TOGGLE_KEY);
    EXPECT_FALSE(Console::instance().active()) << "the console does not react";
    // Handing the line straight to the console goes around the toggle key, so this checks that the
    // command itself does nothing, even with the console closed.
    Console::instance().runLine("gold 5");
    runFor(100);
    EXPECT_EQ(user()->gameCurrency, gold);
    // Backs up the gold check, which alone would pass if the player already had 5.
    EXPECT_EQ(_fake->sentCount("updateUser"), 0u);
}

}  // namespace
}  // namespace qlmtest

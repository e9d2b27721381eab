/*
 * Runs the database service against a scripted fake endpoint and a ticker moved by hand, so
 * answers, retry delays and timers happen only when a test asks for them. link wires the singleton
 * to the fixture's hooks, popups, endpoint and ticker; call then sends an operation,
 * remote.deliver answers it and ticker.advance lets time pass. The central question is what the
 * caller, the player and the popups see after a refusal, a fault or a lost answer. Tests that loop
 * over cases run SetUp again and clear the fixture members they reuse, because googletest builds
 * one fixture for the whole test.
 */
#include "qlm/services/DatabaseService.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/conf/GameConfigDispatcher.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConfig.h"
#include "qlm/QLMLogger.h"
#include "qlm/events/DatabaseOperationEvent.h"
#include "qlm/events/DatabaseServiceErrorEvent.h"
#include "runtime/remoting/RemotingMessage.h"
#include "support/FakeRemoteEndpoint.h"
#include "support/FreshState.h"
#include "support/RecordingLinkPopups.h"

namespace qlm::services {
namespace {

using events::DatabaseOperationEvent;
using events::DatabaseServiceErrorEvent;
using qlmtest::FakeRemoteEndpoint;

class DatabaseServiceTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        pugi::xml_document strings;
        // A refusal popup looks up its message as ERROR_ followed by the code, so
        // INSUFFICIENT_MONEY shows "Not enough gold". OOPS supplies its title.
        ASSERT_TRUE(
            strings.load_string("<Strings context='en-us'><String id='OOPS'>Oops</String>"
                                "<String id='ERROR_INSUFFICIENT_MONEY'>Not enough gold</String>"
                                "<String id='ERROR_UNKNOWN'>Something broke</String></Strings>"));
        tarnwick::utils::Localization::instance().loadXML(strings.document_element());
    }

    // The link on the fake server for a build.
    DatabaseService& link(const std::string& platform = "FACEBOOK") {
        _platform = platform;
        auto& db = DatabaseService::instance();
        DatabaseService::Hooks hooks;
        // The hooks read fixture members each time they run, so a test can change hasPlayer or
        // fullScreen after link and the service sees the new value.
        hooks.platform = [this] { return _platform; };
        hooks.hasPlayer = [this] { return hasPlayer; };
        hooks.playerHasSocialId = [this] { return hasSocialId; };
        hooks.storeStaffingRequirements = [this](const rt::Value& reqs) { stored.push_back(reqs); };
        hooks.platformKeepAlive = [this] { ++platformKeepAlives; };
        hooks.checkForMessages = [this] { ++messageChecks; };
        hooks.isFullScreen = [this] { return fullScreen; };
        hooks.reloadGame = [this] { ++reloads; };
        hooks.reloadPlayer = [this] { ++playerReloads; };
        // Unlike the other flags this one is read only here, so it must be set before link. Left
        // out, the hook stays empty and the service has no screen to hand a lost connection to.
        if (withConnectionLost)
            hooks.trackConnectionLost = [this](const DatabaseOperationPtr& op, const DatabaseCallback&,
                                               int left) {
                tracked.push_back({op, left});
            };
        db.setHooks(hooks);
        db.setPopups(&popups);
        db.init(remote, &ticker);
        return db;
    }
    // Answers what was sent and lets the retry delay pass, until nothing is left to send.
    void settle(int rounds = 100) {
        // The limit keeps a call that never ends from hanging the test. A hundred rounds of 500 ms
        // are 50 s, well beyond the 10 s that 20 re-sends take. Running out of rounds is not
        // reported here; the expectations that follow have to catch it.
        for (int i = 0; i < rounds; ++i) {
            remote.deliver();
            // A failed call that waits for its next attempt is scheduled and need not be pending,
            // so both counters have to reach zero.
            if (DatabaseService::instance().scheduledRetries() == 0 &&
                DatabaseService::instance().pendingCalls() == 0)
                return;
            // One step covers one retry delay. It moves the keep alive and message timers as well.
            ticker.advance(500);
        }
    }

    // Records how often the callback ran and what it last received. The function from fn captures
    // this, so the object must outlive the call it is passed to.
    struct Callback {
        int calls = 0;
        rt::Value result;
        std::string operation;
        std::vector<rt::Value> args;
        DatabaseCallback fn() {
            return [this](const rt::Value& r, const DatabaseOperation& op) {
                ++calls;
                result = r;
                // The name and arguments are copied because the operation is only lent to the
                // callback for the duration of the call.
                operation = op.name;
                args = op.arguments;
            };
        }
    };

    FakeRemoteEndpoint remote;
    tarnwick::core::ManualFrameTicker ticker;
    qlmtest::RecordingLinkPopups popups;
    std::string _platform;
    // With no player and no social id by default, neither timer does any work unless a test sets
    // them.
    bool hasPlayer = false, hasSocialId = false, fullScreen = false, withConnectionLost = true;
    std::vector<rt::Value> stored;
    int platformKeepAlives = 0, messageChecks = 0, reloads = 0, playerReloads = 0;
    // Each entry is a lost operation with the number of retries it had left when it was
    // registered.
    std::vector<std::pair<DatabaseOperationPtr, int>> tracked;
};

// Covers the callback forms call accepts: no parameters, the result alone, the result with its
// operation, and null.
TEST_F(DatabaseServiceTest, SuccessReachesTheCallbackOnceInEachForm) {
    auto& db = link();
    int none = 0;
    rt::Value single;
    Callback both;
    db.call("getSettings", [&] { ++none; });
    db.call(
        "getBasicUserInfo", [&](const rt::Value& r) { single = r; }, 77);
    db.call("moveTownTile", both.fn(), 5.0, 3, 4, true);
    // A null callback is allowed. The operation is still sent, which makes four sends below, and a
    // trace line notes it.
    db.call("completeTutorial", nullptr);
    EXPECT_EQ(none, 0) << "answers never come inside the call";
    settle();
    EXPECT_EQ(none, 1);
    EXPECT_EQ(DatabaseService::errorCodeOf(single), "NONE");
    EXPECT_EQ(both.calls, 1);
    EXPECT_EQ(both.operation, "moveTownTile");
    // Stops the test before args is indexed if the arguments did not arrive.
    ASSERT_EQ(both.args.size(), 4u);
    EXPECT_EQ(both.args[0].toNumber(), 5.0);
    EXPECT_TRUE(both.args[3].toBool());
    EXPECT_TRUE(popups.shown.empty());
    EXPECT_EQ(remote.sent.size(), 4u);
    EXPECT_TRUE(tracedLine("[DatabaseService] Null callback for completeTutorial"));
    EXPECT_EQ(db.pendingCalls(), 0u);
}

// A refusal is an answer from the server carrying an error code. Sending again would bring the
// same answer, so the retry allowance of the platform must play no part.
TEST_F(DatabaseServiceTest, ARefusalIsFinalWithOnePopupAndTheRecord) {
    struct Case {
        const char* platform;
        int retries;
    } cases[] = {{"ANDROID", 20}, {"IOS", 20}, {"AMAZON", 20}, {"FACEBOOK", 3}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.platform);
        // SetUp does not touch the endpoint or the popup record, so they are emptied separately
        // for each platform.
        SetUp();
        remote.sent.clear();
        popups.shown.clear();
        auto& db = link(c.platform);
        EXPECT_EQ(db.numRetries(), c.retries) << "re-sends a transport fault gets";
        remote.always("purchaseItem", FakeRemoteEndpoint::envelope("INSUFFICIENT_MONEY"));
        remote.always("sellItem", FakeRemoteEndpoint::envelope("INSUFFICIENT_MONEY"));
        Callback first, second;
        db.call("purchaseItem", first.fn(), "pack_multiplier_5", true);
        db.call("sellItem", second.fn(), "Deed");
        // One delivery with no time passing, so no re-send can have happened when the callbacks
        // are checked.
        remote.deliver();
        EXPECT_EQ(first.calls, 1) << "at once, not after re-sends";
        EXPECT_EQ(second.calls, 1);
        settle();
        EXPECT_EQ(remote.sentCount("purchaseItem"), 1u) << "a refusal is not re-sent";
        EXPECT_EQ(first.calls, 1);
        EXPECT_EQ(DatabaseService::errorCodeOf(first.result), "INSUFFICIENT_MONEY");
        // Both calls were refused, but the popup of the first is still open when the second fails.
        ASSERT_EQ(popups.count("error"), 1u) << "a second failure meanwhile shows no second popup";
        EXPECT_EQ(popups.shown[0].title, "Oops");
        EXPECT_EQ(popups.shown[0].message, "Not enough gold");
        EXPECT_EQ(first.args[0].asString(), "pack_multiplier_5");
        EXPECT_EQ(playerReloads, 0);
    }
}

TEST_F(DatabaseServiceTest, ReattemptsAreAnnouncedWithTheSameOperation) {
    auto& db = link();
    std::vector<std::pair<std::string, int>> seen;
    DatabaseOperationPtr firstOp;
    bool sameOp = true;
    auto a = db.addEventListener(DatabaseOperationEvent::OPERATION_REATTEMPTED, [&](rt::Event& e) {
        auto& ev = static_cast<DatabaseOperationEvent&>(e);
        seen.push_back({"re", ev.numberOfRetriesLeft});
        // The first operation is remembered so that later announcements can be compared with it as
        // well as with each other.
        if (!firstOp) firstOp = ev.currentOperation;
        sameOp = sameOp && ev.currentOperation == ev.oldOperation && ev.currentOperation == firstOp;
    });
    auto b = db.addEventListener(DatabaseOperationEvent::OPERATION_RESPONDED, [&](rt::Event& e) {
        auto& ev = static_cast<DatabaseOperationEvent&>(e);
        seen.push_back({"resp", ev.numberOfRetriesLeft});
        // Only a re-attempt names an old operation; a plain response leaves it null.
        EXPECT_EQ(ev.oldOperation, nullptr);
    });
    remote.fail("buyScene", FakeRemoteEndpoint::lostAnswerFault(), 2);
    db.call("buyScene", nullptr, "scnattic");
    settle();
    // FACEBOOK allows three re-sends. The first lost answer leaves 2, the second leaves 1, and the
    // successful third answer still reports 1 because it uses up none.
    std::vector<std::pair<std::string, int>> expected = {{"re", 2}, {"re", 1}, {"resp", 1}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(sameOp);
    EXPECT_TRUE(popups.shown.empty()) << "the third answer succeeded";
}

TEST_F(DatabaseServiceTest, EveryReSendOfACallCarriesItsRequestId) {
    // ANDROID allows 20 re-sends, so three lost answers do not exhaust them.
    auto& db = link("ANDROID");
    remote.fail("buyAndPlaceTownTile", FakeRemoteEndpoint::lostAnswerFault(), 3);
    Callback buy, other;
    db.call("buyAndPlaceTownTile", buy.fn(), "cottage", 1, 2, false, false);
    settle();
    // The first send plus one re-send for each of the three lost answers.
    ASSERT_EQ(remote.sent.size(), 4u);
    EXPECT_EQ(buy.calls, 1);
    EXPECT_EQ(DatabaseService::errorCodeOf(buy.result), "NONE");
    const std::string first = remote.sent[0].requestId;
    EXPECT_TRUE(rt::RemotingMessage::isValidRequestId(first)) << first;
    // The repeated id is what lets a server recognise a purchase it has already carried out and
    // return the kept answer without buying twice.
    for (auto& sent : remote.sent) EXPECT_EQ(sent.requestId, first) << "a re-send repeats the call's id";
    // The arguments are the same as before, so a different id shows that it belongs to the call
    // and is not derived from its contents.
    db.call("buyAndPlaceTownTile", other.fn(), "cottage", 1, 2, false, false);
    settle();
    ASSERT_EQ(remote.sent.size(), 5u);
    EXPECT_NE(remote.sent[4].requestId, first) << "the same purchase asked again is another call";
    EXPECT_EQ(other.calls, 1);
}

// The rows separate calls known to have failed, where the callback gets a code, from calls the
// server may have carried out, where it gets nothing and the player is reloaded. With three
// re-sends on FACEBOOK, four sends mean that they were all used.
TEST_F(DatabaseServiceTest, WhatComesBackDecidesReSendsCallbackAndReload) {
    using Script = std::function<void(FakeRemoteEndpoint&, const std::string&)>;
    struct Row {
        const char* name;
        const char* operation;
        Script script;
        size_t sends;
        // Null stands for a callback that must not run at all, which is different from one that
        // receives "UNKNOWN".
        const char* code;  // what the callback gets; none: it is not called
        size_t popups;
        int playerReloads;  // once the popup has closed
    };
    const Row rows[] = {
        {"refusal", "buyAndPlaceTownTile",
         [](FakeRemoteEndpoint& r, const std::string& op) {
             r.always(op, FakeRemoteEndpoint::envelope("INSUFFICIENT_MONEY"));
         },
         1, "INSUFFICIENT_MONEY", 1, 0},
        {"fault the server answered", "buyAndPlaceTownTile",
         [](FakeRemoteEndpoint& r, const std::string& op) {
             // The server did answer, so the call is over after one send. No popup appears, but
             // the caller learns of the failure.
             r.alwaysFail(op, FakeRemoteEndpoint::serverFault());
         },
         1, "UNKNOWN", 0, 0},
        {"answers lost, then the kept one", "buyAndPlaceTownTile",
         [](FakeRemoteEndpoint& r, const std::string& op) {
             // The three faults are used up first, and the fourth send then gets the endpoint's
             // default success.
             r.fail(op, FakeRemoteEndpoint::lostAnswerFault(), 3);
         },
         4, "NONE", 0, 0},
        {"never reached the server", "buyAndPlaceTownTile",
         [](FakeRemoteEndpoint& r, const std::string& op) {
             // No send ever arrived, so nothing can have been carried out and the caller may undo
             // its change.
             r.alwaysFail(op, FakeRemoteEndpoint::connectionFault());
         },
         4, "UNKNOWN", 0, 0},
        {"answer lost for good", "buyAndPlaceTownTile",
         [](FakeRemoteEndpoint& r, const std::string& op) {
             // Any of the four sends may have been carried out. Giving the caller a failure could
             // hand back gold the server has already taken, so the player is reloaded instead.
             r.alwaysFail(op, FakeRemoteEndpoint::lostAnswerFault());
         },
         4, nullptr, 1, 1},
        {"lost once, then unreachable", "buyAndPlaceTownTile",
         [](FakeRemoteEndpoint& r, const std::string& op) {
             // A single fault is served before the standing one. The later connection faults say
             // nothing about the first send, so one lost answer is enough to leave the outcome of
             // the whole call open.
             r.fail(op, FakeRemoteEndpoint::lostAnswerFault());
             r.alwaysFail(op, FakeRemoteEndpoint::connectionFault());
         },
         4, nullptr, 1, 1},
        {"lost once, then a server fault", "buyAndPlaceTownTile",
         [](FakeRemoteEndpoint& r, const std::string& op) {
             // The server fault ends the re-sends at two, yet the first send may still have been
             // carried out, so the player is reloaded here too.
             r.fail(op, FakeRemoteEndpoint::lostAnswerFault());
             r.alwaysFail(op, FakeRemoteEndpoint::serverFault());
         },
         2, nullptr, 1, 1},
        {"answer without status", "buyAndPlaceTownTile",
         [](FakeRemoteEndpoint& r, const std::string& op) {
             // The server replied, but the reply does not tell whether the purchase happened, so
             // it is treated like a lost answer.
             r.always(op, rt::Value::object({{"data", rt::Value(1)}}));
         },
         1, nullptr, 1, 1},
        {"question whose answer is lost", "getSales",
         [](FakeRemoteEndpoint& r, const std::string& op) {
             // getSales only asks for data. A lost answer changes nothing on the server, so the
             // caller simply gets "UNKNOWN" and no reload follows.
             r.alwaysFail(op, FakeRemoteEndpoint::lostAnswerFault());
         },
         4, "UNKNOWN", 0, 0},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        // Standing scripts outlast a round, so the previous row's faults would otherwise apply to
        // this one.
        remote.clearScripts();
        popups.shown.clear();
        playerReloads = 0;
        // With the screen present, connection faults would be handed to it and the callback would
        // wait, so the rows could not see their codes.
        withConnectionLost = false;
        hasPlayer = true;
        auto& db = link("FACEBOOK");
        row.script(remote, row.operation);
        Callback cb;
        if (std::string(row.operation) == "getSales")
            db.call("getSales", cb.fn());
        else
            db.call(row.operation, cb.fn(), "cottage", 1, 2, false, false);
        settle();
        EXPECT_EQ(remote.sentCount(row.operation), row.sends);
        if (row.code) {
            EXPECT_EQ(cb.calls, 1);
            EXPECT_EQ(DatabaseService::errorCodeOf(cb.result), row.code);
        } else {
            EXPECT_EQ(cb.calls, 0) << "nobody may give back what the server may have kept";
        }
        // Stops here if the number is wrong, since closeLast below needs an open popup.
        ASSERT_EQ(popups.count("error"), row.popups);
        // The reload would replace the player's figures under an open message, so it has to wait
        // until the popup is closed.
        EXPECT_EQ(playerReloads, 0) << "not before the popup closes";
        if (row.popups) popups.closeLast();
        EXPECT_EQ(playerReloads, row.playerReloads);
        EXPECT_EQ(db.pendingCalls() + db.scheduledRetries(), 0u);
    }
}

TEST_F(DatabaseServiceTest, ALostAnswerReloadsThePlayerOnceWhenTheOpenPopupCloses) {
    withConnectionLost = false;
    hasPlayer = true;
    auto& db = link("FACEBOOK");
    // Answered in the first round, so its popup is already open when the purchases run out of
    // re-sends.
    remote.answer("sellItem", FakeRemoteEndpoint::envelope("INSUFFICIENT_MONEY"));
    remote.alwaysFail("purchaseItem", FakeRemoteEndpoint::lostAnswerFault());
    db.call("sellItem", nullptr, "Deed");
    db.call("purchaseItem", nullptr, "pack_swapper_5", true);
    // Two lost purchases ask for two reloads, but both wait for the same popup and are served by
    // one.
    db.call("purchaseItem", nullptr, "pack_swapper_5", true);
    settle();
    EXPECT_EQ(popups.count("error"), 1u) << "the refusal's popup is still open";
    popups.closeLast();
    EXPECT_EQ(playerReloads, 1);
    EXPECT_FALSE(db.errorPopupOpen());

    // Without a presenter the reload comes at once; without a player there is nothing to reload.
    db.setPopups(nullptr);
    db.call("purchaseItem", nullptr, "pack_swapper_5", true);
    settle();
    EXPECT_EQ(playerReloads, 2);
    // The reload asks for the player when it is due, so clearing the flag after link is enough.
    hasPlayer = false;
    db.call("purchaseItem", nullptr, "pack_swapper_5", true);
    settle();
    EXPECT_EQ(playerReloads, 2);
    EXPECT_EQ(reloads, 0);

    // A shell that cannot reload the player alone reloads the game.
    hasPlayer = true;
    // The new set replaces the old one entirely, so hasPlayer has to be given again. Leaving out
    // reloadPlayer is what makes the service fall back to reloadGame.
    DatabaseService::Hooks bare;
    bare.hasPlayer = [this] { return hasPlayer; };
    bare.reloadGame = [this] { ++reloads; };
    db.setHooks(bare);
    db.call("purchaseItem", nullptr, "pack_swapper_5", true);
    settle();
    EXPECT_EQ(reloads, 1);
}

// Here UNKNOWN is a code the server itself sent, so it is a refusal with a popup. The UNKNOWN a
// caller gets after a fault comes without one.
TEST_F(DatabaseServiceTest, UnknownGivesAPopupWhoseButtonLetsTheGameGoOn) {
    auto& db = link("ANDROID");
    hasPlayer = true;
    remote.always("sellItem", FakeRemoteEndpoint::envelope("UNKNOWN"));
    Callback cb;
    db.call("sellItem", cb.fn(), "Deed");
    remote.deliver();
    // No time has passed since the delivery, so a planned re-send would still be waiting and would
    // show up in this counter.
    EXPECT_EQ(db.scheduledRetries(), 0u) << "not 20 re-sends over 10 s";
    EXPECT_EQ(remote.sentCount("sellItem"), 1u);
    ASSERT_EQ(popups.count("error"), 1u);
    EXPECT_EQ(popups.shown[0].message, "Something broke");
    EXPECT_EQ(cb.calls, 1);
    popups.closeLast();
    EXPECT_FALSE(db.errorPopupOpen());
    EXPECT_EQ(playerReloads, 0) << "a refusal: the player's figures stand, the game goes on";
    EXPECT_EQ(reloads, 0);
}

// An empty code is not a success, and it has no message to show either, so the callback is the
// only one to hear of it.
TEST_F(DatabaseServiceTest, EmptyCodeIsFinalButShowsNoPopup) {
    auto& db = link("ANDROID");
    remote.always("getSales", FakeRemoteEndpoint::envelope(""));
    Callback cb;
    db.call("getSales", cb.fn());
    settle();
    EXPECT_EQ(remote.sentCount("getSales"), 1u);
    EXPECT_EQ(cb.calls, 1);
    EXPECT_TRUE(popups.shown.empty());
}

TEST_F(DatabaseServiceTest, VersionCheckPassesLoginsAndStopsLaterMismatches) {
    auto& db = link();
    // The version is static and shared with other code, so it is set here explicitly and emptied
    // again further down.
    QLMConfig::SERVER_VERSION = "1.0";
    // Both login answers differ from the stored "1.0" and still pass; only operations other than
    // logins are held to it.
    remote.answer("login", FakeRemoteEndpoint::envelope("NONE", {}, "0.9"));
    remote.answer("loginTestUser", FakeRemoteEndpoint::envelope("NONE", {}, "0.8"));
    remote.always("getSales", FakeRemoteEndpoint::envelope("NONE", {}, "2.0"));
    remote.answer("getSettings", FakeRemoteEndpoint::envelope("NONE", {}, ""));
    remote.answer("sellItem", FakeRemoteEndpoint::envelope("NONE", {}, "1.0"));
    Callback login, test, settings, sale, sell;
    db.call("login", login.fn(), "key", "nonce", "FACEBOOK");
    db.call("loginTestUser", test.fn(), "tester", "FACEBOOK");
    db.call("getSettings", settings.fn());
    db.call("sellItem", sell.fn(), "Deed");
    // Four mismatches give four sends and a single popup, which shows that neither retries nor
    // further popups follow.
    for (int i = 0; i < 4; ++i) db.call("getSales", sale.fn());
    settle();
    EXPECT_EQ(login.calls, 1);
    EXPECT_EQ(test.calls, 1);
    EXPECT_EQ(settings.calls, 1) << "an empty version passes";
    EXPECT_EQ(sell.calls, 1) << "the same version passes";
    EXPECT_EQ(sale.calls, 0) << "a mismatch never reaches the callback";
    EXPECT_EQ(remote.sentCount("getSales"), 4u) << "and is not retried";
    ASSERT_EQ(popups.count("outOfDate"), 1u);
    EXPECT_EQ(popups.shown[0].title, "OOPS!");
    EXPECT_EQ(
        popups.shown[0].message,
        "It looks like the game has been updated recently.  Please refresh to play the latest version.");
    EXPECT_EQ(popups.shown[0].button, "Refresh");
    // The button of this popup reloads the whole game, since a running client cannot change its
    // own version.
    popups.closeLast();
    EXPECT_EQ(reloads, 1);

    QLMConfig::SERVER_VERSION.clear();
    // The standing "2.0" answer is still in force, so the only thing that changed is the stored
    // version.
    db.call("getSales", sale.fn());
    settle();
    EXPECT_EQ(sale.calls, 1) << "no stored version: any version passes";
}

// Once the session is gone, further requests are pointless. The service announces the expiry
// through an event, leaves full screen and stops its timers, without a popup or a callback.
TEST_F(DatabaseServiceTest, SessionExpiryStopsBothTimersAndNeverReachesTheCallback) {
    for (const char* code : {"SESSION_EXPIRED_NO_USER_OBJECT", "SESSION_EXPIRED_NO_SESSION_VARIABLES",
                             "SESSION_EXPIRED_LOGGED_IN_ELSEWHERE"}) {
        SCOPED_TRACE(code);
        SetUp();
        remote.sent.clear();
        // The toggle is expected exactly once, and only a game that is in full screen has anything
        // to leave.
        fullScreen = true;
        int toggles = 0;
        auto& db = link("ANDROID");
        auto t = tarnwick::conf::GameConfigDispatcher::instance().addEventListener(
            tarnwick::conf::GameConfigEvent::FULLSCREEN_TOGGLE, [&](rt::Event&) { ++toggles; });
        std::vector<std::string> expired;
        auto s = db.addEventListener(DatabaseServiceErrorEvent::SESSION_EXPIRED, [&](rt::Event& e) {
            auto& ev = static_cast<DatabaseServiceErrorEvent&>(e);
            expired.push_back(ev.error + "/" + ev.operation->name);
        });
        // The code arrives as a bare status with no envelope around it, and it has to be
        // recognised in that form too.
        remote.answer("startScene", FakeRemoteEndpoint::status(code));
        Callback cb;
        db.call("startScene", cb.fn(), "scnattic");
        settle();
        EXPECT_EQ(cb.calls, 0);
        EXPECT_EQ(remote.sentCount("startScene"), 1u) << "no retry";
        EXPECT_EQ(expired, std::vector<std::string>{std::string(code) + "/startScene"});
        EXPECT_EQ(toggles, 1);
        EXPECT_TRUE(popups.shown.empty());
        EXPECT_FALSE(db.timersRunning());
        // The player and social id are set only now, so the timers would have all they need. That
        // nothing is sent afterwards is therefore due to their having stopped.
        hasPlayer = hasSocialId = true;
        ticker.advance(DatabaseService::KEEP_ALIVE_DELAY * 2);
        EXPECT_EQ(remote.sentCount("getStaffingRequirements"), 0u);
        EXPECT_EQ(messageChecks, 0);
        // SetUp does not reset these members, so the next code would otherwise start with a
        // player.
        hasPlayer = hasSocialId = false;
    }
}

// The answer is a plain date with no status. Judged by the usual rule it would count as an unknown
// error, so this operation is exempt from the check.
TEST_F(DatabaseServiceTest, ServerTimeIsABareDateHandedOnUnchecked) {
    auto& db = link();
    remote.answer("getCurrentTime", rt::Value(rt::Date{1700000000123.0}));
    Callback cb;
    db.call("getCurrentTime", cb.fn());
    settle();
    EXPECT_EQ(cb.calls, 1);
    ASSERT_TRUE(cb.result.isDate());
    // The milliseconds survive unchanged: 1700000000123 is 22:13:20.123 UTC on 14 November 2023,
    // as the trace line shows.
    EXPECT_EQ(cb.result.asDate().ms, 1700000000123.0);
    EXPECT_TRUE(tracedLine("[DatabaseService] Result from getCurrentTime is Date: 2023-11-14T22:13:20.123Z"));
}

TEST_F(DatabaseServiceTest, BareStatusAndAnswersWithoutStatus) {
    auto& db = link();
    remote.answer("completeScene", FakeRemoteEndpoint::status("NONE"));
    remote.always("getMarquees", rt::Value::object({{"data", rt::Value::array()}}));
    Callback scene, marquees;
    db.call("completeScene", scene.fn(), "scnattic", 100, 20, 950);
    db.call("getMarquees", marquees.fn());
    settle();
    EXPECT_EQ(scene.calls, 1);
    EXPECT_EQ(DatabaseService::statusOf(scene.result)->getErrorCode(), "NONE");
    EXPECT_EQ(remote.sentCount("getMarquees"), 1u) << "an answer without status counts as an unknown error";
    // getMarquees only reads, so the caller is told. A purchase with such an answer keeps its
    // callback waiting and reloads the player instead.
    EXPECT_EQ(marquees.calls, 1);
    EXPECT_EQ(popups.count("error"), 1u);
}

TEST_F(DatabaseServiceTest, FaultsTheServerAnsweredAreFinalAndReachTheCallbackWithUnknown) {
    struct Case {
        const char* platform;
        const char* operation;
        // Tells whether the operation answers with a status alone or with an envelope that holds
        // the status under "error".
        bool bare;
        size_t sends;
    } cases[] = {
        {"FACEBOOK", "sellItem", false, 1},
        {"ANDROID", "sellItem", false, 1},
        {"FACEBOOK", "startScene", true, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.operation);
        SetUp();
        remote.sent.clear();
        auto& db = link(c.platform);
        remote.alwaysFail(c.operation, FakeRemoteEndpoint::serverFault());
        Callback cb;
        db.call(c.operation, cb.fn(), "x");
        settle();
        EXPECT_EQ(remote.sentCount(c.operation), c.sends);
        ASSERT_EQ(cb.calls, 1);
        auto status = DatabaseService::statusOf(cb.result);
        // Checked before the status is dereferenced on the next line.
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(status->getErrorCode(), "UNKNOWN");
        // The failure made up for the caller has the shape of a real answer, so a callback can
        // read it the same way: sellItem gets an envelope and startScene a bare status.
        EXPECT_EQ(cb.result.has("error"), !c.bare) << "the operation's own answer form";
        // The server was reached, so the connection lost screen has no part in this.
        EXPECT_TRUE(tracked.empty());
        auto& log = QLMLogger::instance().interactions();
        ASSERT_FALSE(log.empty());
        // rfind with position 0 looks only at the start of the line, so the result is 0 just when
        // the line begins with this prefix.
        EXPECT_EQ(log.back().rfind("[Server Response Fault]: ", 0), 0u) << log.back();
    }
}

TEST_F(DatabaseServiceTest, ConnectionFaultsGoToTheConnectionLostScreen) {
    // Mobile: registered at every fault, retries go on, and a later answer lets the screen drop it.
    auto& db = link("IOS");
    remote.fail("sellItem", FakeRemoteEndpoint::connectionFault(), 2);
    std::vector<int> responded;
    auto s = db.addEventListener(DatabaseOperationEvent::OPERATION_RESPONDED, [&](rt::Event& e) {
        responded.push_back(static_cast<DatabaseOperationEvent&>(e).numberOfRetriesLeft);
    });
    Callback cb;
    db.call("sellItem", cb.fn(), "Deed");
    settle();
    ASSERT_EQ(tracked.size(), 2u);
    // The screen is given the count before the failed attempt is taken off: 20 at the first fault
    // and 19 at the second. The answer that follows reports 18.
    EXPECT_EQ(tracked[0].second, 20);
    EXPECT_EQ(tracked[1].second, 19);
    EXPECT_EQ(tracked[0].first, tracked[1].first);
    EXPECT_EQ(responded, std::vector<int>{18});
    EXPECT_EQ(cb.calls, 1);
    EXPECT_EQ(DatabaseService::errorCodeOf(cb.result), "NONE");

    // Web: registered once retries run out; the screen re-sends it, so the callback waits.
    SetUp();
    tracked.clear();
    auto& web = link("FACEBOOK");
    // FACEBOOK sends once and re-sends three times before the operation is registered, so the
    // recorded count is 0.
    remote.alwaysFail("sellTownTile", FakeRemoteEndpoint::connectionFault());
    Callback sale;
    web.call("sellTownTile", sale.fn(), 12.0);
    settle();
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].second, 0);
    EXPECT_EQ(sale.calls, 0);
    // Stands in for the screen: it sends the kept operation again with a fresh allowance of three
    // retries and the callback that has been waiting.
    web.sendPreviousOperation(tracked[0].first, sale.fn(), 3);
    remote.alwaysFail("sellTownTile", FakeRemoteEndpoint::serverFault());
    // The endpoint picks its answer on delivery and serves single answers before standing ones, so
    // the call just sent succeeds despite the standing fault.
    remote.answer("sellTownTile", FakeRemoteEndpoint::envelope("NONE"));
    settle();
    EXPECT_EQ(sale.calls, 1);
    EXPECT_EQ(DatabaseService::errorCodeOf(sale.result), "NONE");
    EXPECT_EQ(remote.sent.back().requestId, tracked[0].first->requestId)
        << "the screen re-sends the same call";
    // Four sends before the operation was registered and one by hand.
    EXPECT_EQ(remote.sentCount("sellTownTile"), 5u);
}

// Without a screen nobody would send the operation again, so the callback must run once the
// retries are used up or the caller would wait for good.
TEST_F(DatabaseServiceTest, ConnectionFaultWithNoScreenToTakeItFailsTheCall) {
    withConnectionLost = false;
    auto& db = link("ANDROID");
    remote.alwaysFail("consumeItem", FakeRemoteEndpoint::connectionFault());
    Callback cb;
    db.call("consumeItem", cb.fn(), "Energy10");
    settle();
    EXPECT_EQ(cb.calls, 1);
    EXPECT_EQ(DatabaseService::errorCodeOf(cb.result), "UNKNOWN");
}

TEST_F(DatabaseServiceTest, KeepAliveAndMessagePollNeedAPlayer) {
    auto& db = link();
    // A full delay passes without a player, and nothing is sent or checked.
    ticker.advance(DatabaseService::KEEP_ALIVE_DELAY);
    remote.deliver();
    EXPECT_TRUE(remote.sent.empty());
    EXPECT_EQ(platformKeepAlives, 0);
    EXPECT_EQ(messageChecks, 0);

    hasPlayer = true;
    rt::Value reqs = rt::Value::array({rt::Value(1)});
    remote.answer("getStaffingRequirements", FakeRemoteEndpoint::envelope("NONE", reqs));
    // Now there is a player but no social id, so the message poll still does nothing.
    ticker.advance(DatabaseService::MESSAGE_DELAY);
    EXPECT_EQ(messageChecks, 0) << "the poll needs a social id";
    ticker.advance(DatabaseService::KEEP_ALIVE_DELAY);
    EXPECT_EQ(remote.sentCount("getStaffingRequirements"), 1u);
    EXPECT_EQ(platformKeepAlives, 1);
    remote.deliver();
    ASSERT_EQ(stored.size(), 1u);
    // The hook receives the very array from the answer's data and not a copy of it.
    EXPECT_TRUE(stored[0].sameRef(reqs));

    hasSocialId = true;
    // The staffing answer started the message delay afresh, so it is due exactly MESSAGE_DELAY
    // after that delivery. One unit less must not trigger it.
    ticker.advance(DatabaseService::MESSAGE_DELAY - 1);
    EXPECT_EQ(messageChecks, 0) << "the answer restarted the poll";
    ticker.advance(1);
    EXPECT_EQ(messageChecks, 1);
    // A direct request checks at once and does not wait for the timer.
    db.updateMessageCount();
    EXPECT_EQ(messageChecks, 2);
}

TEST_F(DatabaseServiceTest, SecretsNeverReachTheTrace) {
    auto& db = link("ANDROID");
    remote.answer("login", FakeRemoteEndpoint::envelope("LOGIN_ERROR"));
    remote.fail("login", FakeRemoteEndpoint::serverFault());
    remote.fail("login", FakeRemoteEndpoint::connectionFault());
    // The key and the nonce each contain a marker that is searched for in every trace line below.
    db.call("login", nullptr, "session-key-s3cr3t", "nonce-n0nce", "ANDROID");
    settle();
    // With an empty trace the loop would check nothing and the test would pass for no reason.
    ASSERT_FALSE(traced().empty());
    for (auto& line : traced()) {
        EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
        EXPECT_EQ(line.find("n0nce"), std::string::npos) << line;
    }
}

TEST_F(DatabaseServiceTest, ChannelsUnknownOperationsAndTheSingleton) {
    auto& db = link();
    // Each update yields two channels, the secure one first. The secure channel has its own fixed
    // port, and the plain one gets no port unless the host brings one.
    db.update(rt::Value::object({{"backend_host", "game.example.org"}}));
    ASSERT_EQ(remote.channels.size(), 2u);
    EXPECT_EQ(remote.channels[0].id, "secure-qlm-amf");
    EXPECT_EQ(remote.channels[0].url, "https://game.example.org:47115/qlm-service/amf");
    EXPECT_EQ(remote.channels[1].id, "qlm-amf");
    EXPECT_EQ(remote.channels[1].url, "http://game.example.org/qlm-service/amf");
    // An empty host falls back to the default one and does not produce an address without a host.
    db.update(rt::Value::object({{"backend_host", ""}}));
    EXPECT_EQ(remote.channels[1].url, "http://" + DatabaseService::DEFAULT_BACKEND_HOST + "/qlm-service/amf");
    // A host that carries a port keeps it on the plain channel; the secure one has its own.
    struct Host {
        const char* given;
        const char* secure;
        const char* plain;
    } hosts[] = {
        {"127.0.0.1:37373", "https://127.0.0.1:47115/qlm-service/amf",
         "http://127.0.0.1:37373/qlm-service/amf"},
        {"game.example.org:8080", "https://game.example.org:47115/qlm-service/amf",
         "http://game.example.org:8080/qlm-service/amf"},
        {"[::1]:37373", "https://[::1]:47115/qlm-service/amf", "http://[::1]:37373/qlm-service/amf"},
        {"[::1]", "https://[::1]:47115/qlm-service/amf", "http://[::1]/qlm-service/amf"},
    };
    for (const auto& host : hosts) {
        SCOPED_TRACE(host.given);
        db.update(rt::Value::object({{"backend_host", host.given}}));
        // Updating replaces the channels, so there are still two after several hosts.
        ASSERT_EQ(remote.channels.size(), 2u);
        EXPECT_EQ(remote.channels[0].url, host.secure);
        EXPECT_EQ(remote.channels[1].url, host.plain);
    }

    try {
        // An unknown name is rejected inside call itself by an exception, before anything is sent
        // and without a callback.
        db.call("noSuchOperation", nullptr);
        // Reached only if nothing was thrown; without it a silent return would pass the test.
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "[DatabaseService] RemoteObject does not have method: noSuchOperation");
    }
    try {
        // link has already created the one instance, so constructing another must throw.
        DatabaseService second;
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "[Error : DatabaseService] Can not instantiate singleton DatabaseService.");
    }
}

}  // namespace
}  // namespace qlm::services

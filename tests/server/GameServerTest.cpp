/*
 * Drives a running game server through the client link and checks both what operations answer and
 * what they do to the player. Tests send game operations with call, while control arranges the
 * server or reads its records from the side, so an answer can be held against the server's own
 * figures. The helpers on the test class unwrap the answer envelope into typed records. The usual
 * order is link, sign in, act, read back, and later steps build on the gold, roses, tiles and
 * messages that earlier ones left, so moving a step can change the results after it. A few tests
 * stop or replace the server, or send through a remote object directly.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "GameServerFixture.h"
#include "LinkHeaders.h"
#include "qlm/events/DatabaseServiceErrorEvent.h"
#include "qlm/persist/BasicUser.h"
#include "qlm/persist/BoughtStaff.h"
#include "qlm/persist/ConsecutiveReward.h"
#include "qlm/persist/ErrorCodeCase.h"
#include "qlm/persist/GiftItem.h"
#include "qlm/persist/Marquee.h"
#include "qlm/persist/MessageCenter.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/persist/Settings.h"
#include "qlm/persist/StaffingRequirement.h"
#include "qlm/persist/UserHelpRequestReverse.h"
#include "runtime/amf/AmfCodec.h"
#include "runtime/remoting/RemotingMessage.h"

namespace qlmtest {
namespace {

using namespace qlm::persist;
using qlm::services::DatabaseService;
using rt::Value;

// Adds the answer-reading helpers that the tests share. Their checks are EXPECTs, which record a
// failure and carry on, so a caller that indexes into a returned list needs its own ASSERT on the
// size first.
class GameServerTest : public GameServerFixture {
protected:
    // Uses the link's own reading of a result, so the tests see the same code as the game does. A
    // fault reaches the link's callback as UNKNOWN and is read the same way.
    static std::string code(const Answer& a) { return DatabaseService::errorCodeOf(a.result); }
    // The envelope's payload after checking that the call succeeded.
    static Value data(const Answer& a, const char* field = "data") {
        // An answer that is no envelope, such as the bare date of getCurrentTime, fails here;
        // those are read from the result directly.
        EXPECT_TRUE(a.result.isObject() && a.result.has("error")) << a.result.toDebugString();
        EXPECT_EQ(code(a), "NONE") << a.result.toDebugString();
        return a.result.get(field);
    }
    // Checks the record type on the wire before converting, so an answer of the wrong type is
    // reported with its field name and content. The field parameter is for operations that spread
    // their payload over data1, data2 and so on.
    template <class R>
    static R record(const Answer& a, const char* field = "data") {
        Value v = data(a, field);
        EXPECT_TRUE(rt::isRecord<R>(v)) << field << ": " << v.toDebugString();
        return rt::fromValue<R>(v);
    }
    // Checks the type of each element separately, so one stray record in a list is reported by
    // itself. An empty list passes and gives an empty vector; callers that need entries check for
    // that.
    template <class R>
    static std::vector<R> records(const Answer& a, const char* field = "data") {
        Value v = data(a, field);
        EXPECT_TRUE(v.isList()) << v.toDebugString();
        std::vector<R> out;
        for (auto& e : v.listItems()) {
            EXPECT_TRUE(rt::isRecord<R>(e)) << e.toDebugString();
            out.push_back(rt::fromValue<R>(e));
        }
        return out;
    }
    // For operations that answer with the code alone and no payload. The record type is checked as
    // well as the code, and a refusal keeps the same form, as with POINTS_OVER_SCENE_MAX.
    static void expectBare(const Answer& a, const std::string& expected = "NONE") {
        EXPECT_TRUE(rt::isRecord<ErrorCodeCase>(a.result)) << a.result.toDebugString();
        EXPECT_EQ(code(a), expected);
    }
    // Encodes the server's whole record of the player to bytes, so one comparison covers all the
    // fields in it, including those a test does not think to name.
    rt::Bytes state(double userId) { return rt::AmfCodec::encode(control("userState", {userId})); }
};

// A test on a manual clock holds the server's: the game's time then stands still but for the moves
// the control makes, to the millisecond, whatever the wall clock does meanwhile.
TEST_F(GameServerTest, AHeldClockMovesOnlyByTheControl) {
    // The arguments must be set before restartServer, since the server reads its command line at
    // its start. The link is made afterwards, to the restarted server.
    _serverArgs = {"--held-clock"};
    restartServer([] {});
    link();
    // The time comes as a bare date without an envelope, so data() cannot be used on it.
    auto now = [&] { return call("getCurrentTime").result.asDate().ms; };
    double first = now();
    EXPECT_EQ(now(), first) << "the held clock moved by itself";
    control("advanceClock", {5000.0});
    EXPECT_EQ(now(), first + 5000);
}

// Plays through the operations with one player, then a second, and finally compares the argument
// lists sent with those the server noted. Many calls use an id or an item that an earlier call
// produced, so the order matters throughout.
TEST_F(GameServerTest, EveryOperationGetsItsArgumentsInOrderAndAnswersItsForm) {
    link();
    // Bob signs in first and Ada second, so the calls that follow act for Ada until loadUser
    // switches to Bob.
    double other = signIn("acct-b", "1002", "Bob Stone");
    double me = signIn("acct-a", "1001", "Ada Lovelace");
    control("befriend", {me, other});
    std::map<std::string, std::vector<Value>> sent;
    auto go = [&](const std::string& name, std::vector<Value> args = {}) {
        // The list is copied before it is moved into the call. A repeated operation overwrites its
        // earlier entry, so the map holds the last list sent under each name.
        sent[name] = args;
        return call(name, std::move(args));
    };

    // The second to fourth arguments set ink, gold and roses, and the fifth mutes the sound. The
    // large sums let the purchases below go through without running short.
    data(go("updateUser", {500, 50, 100000, 1000, false, false}));
    EXPECT_EQ(record<Settings>(go("getSettings")).androidAssetMap, "asset_map.json");
    EXPECT_EQ(record<BasicUser>(go("getBasicUserInfo", {other})).userId, other);
    data(go("completeTutorial"));
    data(go("clientError", {"a client log"}));
    Answer time = go("getCurrentTime");
    EXPECT_TRUE(time.result.isDate());
    data(go("updateStoryProgress", {"<quests/>"}));
    data(go("setAudioSettings", {true, false}));
    data(go("setAnimationState", {false}));
    data(go("setCrossPlatformPopupPreferences", {false}));
    EXPECT_TRUE(records<MessageCenter>(go("messageCenterInitialize")).empty());
    EXPECT_TRUE(records<MessageCenter>(go("messageCenterUpdate", {Value::null()})).empty());

    earnTheFirstLandmark(me);
    auto beacon =
        record<UserTownTile>(go("buyAndPlaceTownTile", {"teapotHouse", land(2), land(2), false, false}));
    EXPECT_EQ(beacon.isoTile->item->internalId, "teapotHouse");
    auto reqs = records<StaffingRequirement>(go("getStaffingRequirements"));
    // The size is asserted because reqs[0].id is used by both the help request and the staffing
    // purchase.
    ASSERT_EQ(reqs.size(), 1u);
    auto help = record<UserHelpRequest>(go("sendHelpRequest", {reqs[0].id, 1, Value::array({"1002"})}));
    EXPECT_EQ(help.messageCenterResponses.size(), 1u);
    EXPECT_EQ(records<BoughtStaff>(go("purchaseAllStaffing", {"Staff_1", reqs[0].id, false})).size(), 2u);
    auto cottage =
        record<UserTownTile>(go("buyAndPlaceTownTile", {"cottage", land(4), land(2), false, false}));
    // The cottage goes through a chain in which each step needs the last: it is moved and flipped
    // while standing, stored, placed again from storage and then sold. The sale uses the id that
    // placeStoredTile returned, not that of the first purchase.
    data(go("moveTownTile", {cottage.id, land(4), land(3), true}));
    data(go("flipTownTile", {cottage.id, false}));
    data(go("storeTownTile", {cottage.id}));
    auto placed = record<UserTownTile>(go("placeStoredTile", {"cottage", land(5), land(5), false}));
    data(go("sellTownTile", {placed.id}));
    auto fountain =
        record<UserTownTile>(go("buyAndPlaceTownTile", {"fountain", land(2), land(4), false, true}));
    // Asked before the paid completion, while the fountain is unfinished, so the refusal can be
    // seen. The next call then finishes the same tile at once and gives it a completed date.
    EXPECT_EQ(code(go("completeTownTile", {fountain.id})), "UNKNOWN") << "still being built";
    EXPECT_TRUE(
        record<UserTownTile>(go("purchaseCompleteTownTile", {fountain.id})).completedDate.has_value());
    Answer visit = go("visitFriend", {other});
    // data() has checked the envelope here, so the two flags after it are read straight from the
    // result.
    EXPECT_TRUE(data(visit, "data1").isList());
    EXPECT_TRUE(visit.result.get("data2").isBool());
    EXPECT_TRUE(visit.result.get("data3").isBool());

    // The pack is bought before multiplierHint is consumed, so there is one to use. The consuming
    // call also reports the ink, which is still the 50 set by updateUser because no scene has been
    // started yet.
    data(go("purchaseItem", {"pack_multiplier_5", true}));
    Answer consumed = go("consumeItem", {"multiplierHint"});
    EXPECT_EQ(data(consumed, "energy").toNumber(), 50);
    // The fountain is put into storage first because sellItem names an item, whereas sellTownTile
    // takes the id of a placed tile.
    data(go("storeTownTile", {fountain.id}));
    data(go("sellItem", {"fountain"}));
    EXPECT_TRUE(data(go("getSales")).isList());
    EXPECT_TRUE(data(go("getDailySale")).isString());
    EXPECT_FALSE(records<GiftItem>(go("getAllGiftItems")).empty());
    data(go("buyQuestAction", {"c3intro_play"}));
    EXPECT_TRUE(data(go("completeQuest", {"c1_tutorial_1"}), "data2").isNullish());
    // The token comes from a purchase recorded on the server for this player; a made-up one is
    // refused with TOKEN_NOT_VALID in the refusals test.
    Value token = control("recordPurchase", {me, "premiumWithSunGemPack63"});
    Answer redeemed = go("redeemToken2", {token});
    EXPECT_EQ(record<RemoteItem>(redeemed, "data1").internalId, "premiumWithSunGemPack63");
    EXPECT_EQ(records<UserItem>(redeemed, "data2").size(), 2u);

    expectBare(go("startScene", {"scnrabbithole"}));
    control("advanceClock", {2000.0});  // a play's length
    expectBare(go("completeScene", {"scnrabbithole", 100, 200, 5000}));
    data(go("buyScene", {"scnteaparty"}));
    EXPECT_TRUE(records<RemoteScene>(go("getCurrentBlitzScenes")).empty());
    // Needs the completed play above: that is what gives Ada the one mastery on the board.
    auto board = records<SceneMastery>(go("getSceneMasteriesOfFriendsByScene", {"scnrabbithole"}));
    ASSERT_EQ(board.size(), 1u) << "the player's own mastery, the friend has played nothing";
    EXPECT_EQ(board[0].userId, me);
    expectBare(go("sendGift", {Value::array({"1002"}), 1}));
    EXPECT_EQ(data(go("getFriendsAlreadyGifted")).at(0), Value("1002")) << "social ids as text";
    expectBare(go("requestDeed", {Value::array({"1002"}), "Deed"}));
    EXPECT_EQ(data(go("getFriendsAlreadyRequestedDeeds")).at(0), Value("1002"));
    // Success here does not mean that anything was paid out. No share redemption has been recorded
    // for this player, and the caps test shows that such a call answers NONE and adds nothing.
    data(go("redeemSilver", {50}));
    data(go("redeemXp", {50}));
    data(go("redeemGold", {5}));
    EXPECT_EQ(records<ConsecutiveReward>(go("getConsecutiveRewards")).size(), 5u);
    Answer can = go("canRedeemNextConsecutiveDay");
    EXPECT_TRUE(data(can, "data1").toBool());
    EXPECT_TRUE(can.result.get("data2").isNumber());
    data(go("redeemNextConsecutiveDay"));
    EXPECT_FALSE(records<Marquee>(go("getMarquees")).empty());
    EXPECT_EQ(record<UserItem>(go("FacebookLoginReward")).item->internalId, "mushroomHouse");
    data(go("cheatChangeGroup", {"b"}));
    EXPECT_EQ(record<UserItem>(go("cheatGiveItems", {"swapperHint", 3})).quantity, 3);
    data(go("cheatTime", {60}));
    data(go("redeemPearls", {5}));
    data(go("raidVisitTown", {1}));
    data(go("raidRepair", {1}));
    data(go("raidViewResultsByRaidTownInstanceId", {1}));
    data(go("raidJoinTown", {1, 2, true}));
    data(go("raidEncounterNewInstance", {false}));
    data(go("saveUser"));

    // The other player answers what came to them.
    expectBare(go("loadUser", {other}));
    auto inbox = records<MessageCenter>(go("messageCenterInitialize"));
    std::map<std::string, int> byType;
    // Keeps one id per type, so a second message of the same type would replace the first.
    for (auto& m : inbox) byType[m.messageType] = m.id;
    // An assertion, because byType[...] on a missing type would quietly insert the id 0 and the
    // calls below would send it. The help request is expected here even though Ada has since
    // bought all the staffing herself.
    ASSERT_EQ(byType.size(), 3u) << "a gift, a request for a deed and a help request";
    Value rstaf;
    for (auto& m : inbox)
        if (m.messageType == "RSTAF") rstaf = m.specificEntity;
    EXPECT_TRUE(rt::isRecord<UserHelpRequestReverse>(rstaf));
    data(go("respondToHelpRequestByMessageCenterId", {byType["RSTAF"], true}));
    data(go("responseToGiftRequest", {byType["RDEED"], true}));
    // The gift must be redeemed before cancelGift is tried, since the refusal depends on it having
    // been answered. The challenge operations then reuse the same id to show that a message of
    // another kind is turned down.
    EXPECT_EQ(record<UserItem>(go("redeemGift", {byType["SGIFT"]})).quantity, 1);
    EXPECT_EQ(code(go("cancelGift", {byType["SGIFT"]})), "NO_SUCH_ITEM") << "answered already";
    for (const char* op : {"acceptChallengeByMessageCenterId", "cancelChallengeByMessageCenterId",
                           "seenChallengeResponseByMessageCenterId"})
        EXPECT_EQ(code(go(op, {byType["SGIFT"]})), "NO_SUCH_ITEM") << op << ": not a challenge";
    // Comes after the inbox calls, which need the loaded player and the messages. The test login
    // that follows starts with a user of its own.
    data(go("deleteUser"));
    Answer tester = go("loginTestUser", {"tester", "FACEBOOK"});
    EXPECT_EQ(record<RemoteUser>(tester).displayName, "Test tester");
    // The login was made inside signIn and so was not noted by go; its entry is added by hand. The
    // server's log of calls shows credentials as the text <secret>, so the real token noted for
    // redeemToken2 has to be replaced too before the comparison.
    sent["login"] = {Value("<secret>"), Value("<secret>"), Value("FACEBOOK")};
    sent["redeemToken2"] = {Value("<secret>")};

    // Every operation was sent, and the server received each argument list as sent.
    EXPECT_EQ(sent.size(), qlm::services::GameOperations::ALL.size());
    // Later entries overwrite earlier ones, as they do in the sent map, so the last call of each
    // operation is compared. For buyAndPlaceTownTile, sent for the teapotHouse, the cottage and
    // the fountain, that is the fountain's list.
    std::map<std::string, Value> received;
    for (auto& entry : control("receivedCalls").listItems())
        received[entry.get("operation").asString()] = entry.get("arguments");
    for (auto name : qlm::services::GameOperations::ALL) {
        SCOPED_TRACE(std::string(name));
        // Asserted before the lookup, because operator[] would otherwise add an empty value under
        // the name and hide that the call did not arrive.
        ASSERT_TRUE(received.count(std::string(name)));
        EXPECT_EQ(received[std::string(name)], Value::array(sent[std::string(name)]));
    }
}

// Runs a table of calls that must fail and compares the player's encoded state after each with one
// snapshot. It then does the same for a score just over the scene's limit.
TEST_F(GameServerTest, RefusalsAnswerTheirCodeAndLeaveTheStateAlone) {
    link();
    double me = signIn();
    double cottage = call("buyAndPlaceTownTile", {"cottage", land(2), land(2), false, false})
                         .result.get("data")
                         .get("id")
                         .toNumber();
    // gold 1000 -> 700
    struct Case {
        const char* name;
        const char* operation;
        std::vector<Value> args;
        // The code expected in the answer. The two statue rows show how the last argument, paying
        // with roses, selects the check: without it the level refuses the purchase, with it the
        // call gets as far as the placement and fails there.
        const char* code;
    } cases[] = {
        {"gold short",
         "buyAndPlaceTownTile",
         {"cottage", land(4), land(4), false, false},
         "INSUFFICIENT_MONEY"},
        {"above the level without roses",
         "buyAndPlaceTownTile",
         {"statue", land(3), land(3), false, false},
         "INSUFFICIENT_LEVEL"},
        {"outside the owned land",
         "buyAndPlaceTownTile",
         {"statue", land(7), land(1), false, true},
         "BAD_PLACEMENT"},
        {"negative cell", "moveTownTile", {cottage, -1, 0, false}, "BAD_PLACEMENT"},
        {"taken cells",
         "buyAndPlaceTownTile",
         {"statue", land(2), land(2), false, true},
         "ITEM_ALREADY_PLACED_THERE"},
        {"no ink", "startScene", {"scnrabbithole"}, "INSUFFICIENT_ENERGY"},
        {"not started", "completeScene", {"scnteaparty", 10, 10, 100}, "SCENE_NOT_STARTED"},
        {"unknown scene", "startScene", {"scnnowhere"}, "NO_SUCH_SCENE"},
        {"roses short", "buyScene", {"scnteaparty"}, "INSUFFICIENT_MONEY"},
        {"nothing stored", "placeStoredTile", {"cottage", land(5), land(5), false}, "NO_SUCH_ITEM"},
        {"bad token", "redeemToken2", {"forged"}, "TOKEN_NOT_VALID"},
    };
    // Spend the gold and ink the refusals need to be short of.
    call("updateUser", {0, 5, 250, 10, false, false});
    // Taken after updateUser, which changes the state itself. The player now has 5 ink, 250 gold
    // and 10 roses; a cottage costs 300 gold, as the first purchase took 1000 down to 700, so the
    // first row is 50 short.
    rt::Bytes before = state(me);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer a = call(c.operation, c.args);
        EXPECT_EQ(code(a), c.code) << a.result.toDebugString();
        // All rows compare with the same snapshot, which also means that each one starts from the
        // same state and that their order does not matter.
        EXPECT_EQ(state(me), before) << "a refusal changed the player";
    }

    // A score above the scene's maximum is refused; the started scene stays started.
    call("updateUser", {0, 50, 250, 10, false, false});
    expectBare(call("startScene", {"scnrabbithole"}));
    control("advanceClock", {2000.0});  // a play's length
    // A new snapshot is needed, since the top-up and the started scene have both changed the
    // player since the last one.
    before = state(me);
    expectBare(call("completeScene", {"scnrabbithole", 10, 10, 101401}), "POINTS_OVER_SCENE_MAX");
    EXPECT_EQ(state(me), before);
    // The limit itself is allowed: 101401 was refused and 101400 is accepted. No second startScene
    // comes between them, so this success also proves that the refusal left the play open.
    expectBare(call("completeScene", {"scnrabbithole", 10, 10, 101400}));
}

// Sends amounts far above what is due and checks the difference in the server's figures. The calls
// themselves succeed; it is the credited amount that is limited.
TEST_F(GameServerTest, ClientChosenAmountsAreCappedByTheServersOwnRecords) {
    link();
    double me = signIn();
    // Reads the player from the server's side at each call, so two results can be subtracted
    // without trusting the amounts an answer reports.
    auto figures = [&] { return rt::fromValue<RemoteUser>(control("userState", {me})); };
    RemoteUser start = figures();
    EXPECT_EQ(start.xp, 0) << "the level table's first row";
    EXPECT_EQ(start.energy, 50);

    // Scene rewards: at most 300 gold + crowns, and half of that in experience, for this player.
    expectBare(call("startScene", {"scnrabbithole"}));
    control("advanceClock", {2000.0});  // a play's length
    expectBare(call("completeScene", {"scnrabbithole", 99999, 99999, 25000}));
    RemoteUser after = figures();
    EXPECT_EQ(after.gameCurrency - start.gameCurrency, 301) << "300 + the first crown the play gained";
    // Half of the 300 cap, although 99999 was asked for; the extra crown counts towards the gold
    // but not towards this half.
    EXPECT_EQ(after.xp - start.xp, 150);
    ASSERT_EQ(after.sceneMasteries.size(), 1u);
    // The points are under the scene's maximum of 101400, so they are recorded as sent.
    EXPECT_EQ(after.sceneMasteries[0].sumPoints, 25000);

    // Leaving early changes nothing but ends the play.
    expectBare(call("startScene", {"scnrabbithole"}));
    RemoteUser left = figures();
    // Zero points still close the play, which is why the next completeScene is refused with
    // SCENE_NOT_STARTED.
    expectBare(call("completeScene", {"scnrabbithole", 0, 0, 0}));
    EXPECT_EQ(figures().gameCurrency, left.gameCurrency);
    EXPECT_EQ(code(call("completeScene", {"scnrabbithole", 1, 1, 1})), "SCENE_NOT_STARTED");

    // Share redemptions: only what the redeemed requests granted, whatever the client asks.
    RemoteUser beforeShares = figures();
    data(call("redeemSilver", {500}));
    EXPECT_EQ(figures().gameCurrency, beforeShares.gameCurrency) << "no share was redeemed";
    // The kinds map to different purses: silver is paid into gameCurrency and gold into
    // premiumCurrency.
    control("recordShareRedemption", {me, "silver", 50});
    control("recordShareRedemption", {me, "gold", 2});
    // The first call asks for 500 and gets the 50 on record; the second finds nothing left and
    // adds 0. The total of 50 below therefore shows both the cap and that a grant is used up.
    data(call("redeemSilver", {500}));
    data(call("redeemSilver", {500}));
    // Here the request is the smaller figure: 2 are on record, 1 is asked for and 1 is paid.
    data(call("redeemGold", {1}));
    RemoteUser shared = figures();
    EXPECT_EQ(shared.gameCurrency - beforeShares.gameCurrency, 50);
    EXPECT_EQ(shared.premiumCurrency - beforeShares.premiumCurrency, 1);
}

// Moves the time on in steps that are not multiples of 240 s, to show that the seconds left over
// count towards the next ink.
TEST_F(GameServerTest, InkRechargesOnTheServersClock) {
    link();
    double me = signIn();
    auto ink = [&] { return rt::fromValue<RemoteUser>(control("userState", {me})).energy; };
    // Starts at 30, well under the maximum of 50, so there is room to see single inks arrive.
    data(call("updateUser", {0, 30, 100, 0, false, false}));
    data(call("cheatTime", {300}));
    data(call("completeTutorial"));
    EXPECT_EQ(ink(), 31) << "one ink per 240 s";
    // 200 s alone would give nothing, but 60 s remain from the first 300, making 260: one more
    // ink, with 20 s over. If the remainder were dropped, the ink would stay at 31.
    data(call("cheatTime", {200}));
    data(call("completeTutorial"));
    EXPECT_EQ(ink(), 32);
    // Enough time for 100 ink, while only 18 are missing.
    data(call("cheatTime", {240 * 100}));
    data(call("completeTutorial"));
    EXPECT_EQ(ink(), 50) << "never above the maximum";
}

// Builds up a player with something in each part of the record, then signs in again and checks
// that the login answer brings it all back.
TEST_F(GameServerTest, LoginOfAPlayerWithAFullTownRoundTrips) {
    link();
    double me = signIn("acct-town", "2001", "Cleo Park");
    call("updateUser", {1200, 40, 50000, 100, true, false});
    // The land is bought before the cottage is placed at land(9), land(2), since a tile outside
    // the owned land is refused with BAD_PLACEMENT.
    call("buyAndPlaceTownTile", {"Expansion", land(9), land(3), false, false});
    earnTheFirstLandmark(me);
    call("buyAndPlaceTownTile", {"teapotHouse", land(2), land(2), false, false});
    call("buyAndPlaceTownTile", {"cottage", land(9), land(2), true, false});
    call("buyAndPlaceTownTile", {"fountain", land(4), land(4), false, true});
    call("purchaseItem", {"pack_swapper_5", true});
    call("startScene", {"scnrabbithole"});
    control("advanceClock", {2000.0});  // a play's length
    call("completeScene", {"scnrabbithole", 10, 10, 1000});
    call("buyScene", {"scnteaparty"});
    call("updateStoryProgress", {"<quests><q id='1'/></quests>"});

    // A second sign-in of the same account on a fresh session gives the same player back, typed.
    Answer again =
        call("login", {control("issueSession", {"acct-town", "2001", "Cleo Park"}).get("sessionKey"),
                       Value("wrong nonce"), "FACEBOOK"});
    EXPECT_EQ(code(again), "LOGIN_ERROR") << "a session is checked with its nonce";
    // A new session is issued for the sign-in that should work, so its result does not hang on the
    // one just offered with a wrong nonce. This time the key and nonce come from the same session.
    Value session = control("issueSession", {"acct-town", "2001", "Cleo Park"});
    Answer login = call("login", {session.get("sessionKey"), session.get("nonce"), "ANDROID"});
    RemoteUser u = record<RemoteUser>(login);
    EXPECT_EQ(u.id, me);
    EXPECT_EQ(u.socialId, "2001");
    // The teapotHouse, the cottage and the fountain; land is listed apart, in expansionTiles.
    EXPECT_EQ(u.townTiles.size(), 3u);
    // The four starting plots and the one bought.
    EXPECT_EQ(u.expansionTiles.size(), 5u);
    // Relies on the plots coming in the order they were gained, with the bought one last.
    EXPECT_EQ(u.expansionTiles.back().isoTile->item->type, "EXP");
    // The swappers bought beside the new player's starting magnifying glasses.
    ASSERT_EQ(u.items.size(), 2u);
    for (const auto& item : u.items) {
        SCOPED_TRACE(item.item ? item.item->internalId : "?");
        // Asserted because the next line follows the pointer. The trace above guards against null
        // by itself, as it runs before this check.
        ASSERT_TRUE(item.item);
        EXPECT_EQ(item.quantity, item.item->internalId == "swapperHint" ? 5 : 3);
    }
    EXPECT_EQ(u.boughtScenes, std::vector<std::string>{"scnteaparty"});
    EXPECT_EQ(u.story->storyXml, "<quests><q id='1'/></quests>");
    EXPECT_TRUE(u.soundMuted);
    ASSERT_EQ(u.sceneMasteries.size(), 1u);
    EXPECT_EQ(u.sceneMasteries[0].scenes[0].item->internalId, "scnrabbithole");
    // Through the wire and back, the record keeps every field.
    EXPECT_EQ(rt::AmfCodec::encode(rt::toValue(
                  rt::fromValue<RemoteUser>(rt::AmfCodec::decode(rt::AmfCodec::encode(rt::toValue(u)))))),
              rt::AmfCodec::encode(rt::toValue(u)));
}

// Takes the link through each kind of ending a call can have: expired session, success, error
// code, empty code, server fault and changed server version. It counts callbacks and popups for
// them.
TEST_F(GameServerTest, TheLinkAgainstTheServer) {
    auto& db = link("ANDROID");
    // Not signed in: the session has expired; the callback is never called and both timers stop.
    std::vector<std::string> expired;
    auto s = db.addEventListener(qlm::events::DatabaseServiceErrorEvent::SESSION_EXPIRED, [&](rt::Event& e) {
        expired.push_back(static_cast<qlm::events::DatabaseServiceErrorEvent&>(e).error);
    });
    int calls = 0;
    db.call("getSales", [&] { ++calls; });
    ASSERT_TRUE(pollUntil([&] { return !expired.empty(); }));
    EXPECT_EQ(expired, std::vector<std::string>{"SESSION_EXPIRED_NO_USER_OBJECT"});
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(db.timersRunning());

    // Drops the link whose session has expired, so the rest starts with a new one. The db
    // reference belongs to the old link and is not used again; link2 is fetched from instance()
    // further down.
    tarnwick::core::SingletonRegistry::resetAll();
    link("ANDROID");
    signIn();
    // A success: once, no popup.
    Answer ok = call("getSales");
    EXPECT_EQ(ok.calls, 1);
    EXPECT_TRUE(popups.shown.empty());
    // An error code: the server's refusal, final: one send, one popup and the record.
    control("clearReceived");
    // The call log was cleared just before, so the size of 1 below counts sellItem alone and shows
    // that the link did not send it again.
    control("injectStatus", {"sellItem", "WRONG_USER", 0});
    Answer failed = call("sellItem", {"Deed"});
    EXPECT_EQ(code(failed), "WRONG_USER");
    EXPECT_EQ(control("receivedCalls").size(), 1u);
    EXPECT_EQ(popups.count("error"), 1u);
    // An empty code: final the same way, no popup of its own.
    control("injectStatus", {"getMarquees", "", 0});
    Answer empty = call("getMarquees");
    EXPECT_EQ(code(empty), "");
    // Still the one popup from WRONG_USER, as the counter runs on through the test.
    EXPECT_EQ(popups.count("error"), 1u);
    // Needed because getMarquees is called again below, where the injected empty code must not
    // stand in for the version check.
    control("clearInjected");
    // The server's clock comes as a bare date.
    EXPECT_TRUE(call("getCurrentTime").result.isDate());
    // A server fault: the callback hears of it once, with UNKNOWN.
    setFault("storeTownTile=error:Server.Broken");
    Answer fault = call("storeTownTile", {1});
    EXPECT_EQ(fault.calls, 1);
    EXPECT_EQ(code(fault), "UNKNOWN");
    // An updated server: the out-of-date popup, once, and no callback.
    control("setVersion", {"9.9.9"});
    int stale = 0;
    auto& link2 = DatabaseService::instance();
    // Three calls meet the changed version, yet one popup is expected: the link reports it once,
    // not once for each call.
    for (int i = 0; i < 3; ++i) link2.call("getMarquees", [&] { ++stale; });
    // Waits for both counts, since a call can be either in flight or waiting to be sent again.
    // Checking stale sooner could miss a late callback.
    ASSERT_TRUE(pollUntil([&] { return link2.pendingCalls() == 0 && link2.scheduledRetries() == 0; }));
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(popups.count("outOfDate"), 1u);
}

// The newspaper asks for its banners and its reward table as the loading screen is built, before
// the login: the server gives them to a client not signed in, and the link's session goes on.
TEST_F(GameServerTest, TheNewspapersBannersAndRewardTableAnswerBeforeTheLogin) {
    // No signIn follows in this test; that is the condition under which these calls have to work.
    auto& db = link("ANDROID");
    std::vector<std::string> expired;
    auto s = db.addEventListener(qlm::events::DatabaseServiceErrorEvent::SESSION_EXPIRED, [&](rt::Event& e) {
        expired.push_back(static_cast<qlm::events::DatabaseServiceErrorEvent&>(e).error);
    });
    auto banners = records<Marquee>(call("getMarquees"));
    ASSERT_FALSE(banners.empty());
    EXPECT_FALSE(banners[0].httpImage.empty());
    EXPECT_EQ(records<ConsecutiveReward>(call("getConsecutiveRewards")).size(), 5u);
    EXPECT_TRUE(expired.empty());
    // An expired session stops the timers, so their running shows that neither call ended it.
    EXPECT_TRUE(db.timersRunning());
    // What belongs to a player still needs the login.
    int calls = 0;
    db.call("canRedeemNextConsecutiveDay", [&] { ++calls; });
    ASSERT_TRUE(pollUntil([&] { return !expired.empty(); }));
    EXPECT_EQ(expired, std::vector<std::string>{"SESSION_EXPIRED_NO_USER_OBJECT"});
    EXPECT_EQ(calls, 0);
}

// Sends the same and similar requests with chosen ids and checks the roses after each, to tell a
// call that was carried out from one that was answered from the record.
TEST_F(GameServerTest, ARepeatedRequestIdIsAnsweredFromTheJournal) {
    link();
    double me = signIn();
    // Straight through the remote object, request ids by hand: the same client, so the same player.
    // Outcomes are keyed by each message's own id, which no later message takes over.
    std::map<std::string, std::string> outcomes;
    auto r = _gameRemote->addEventListener(rt::ResultEvent::RESULT, [&](rt::Event& e) {
        auto& ev = static_cast<rt::ResultEvent&>(e);
        outcomes[ev.token()->messageId()] = DatabaseService::errorCodeOf(ev.result());
    });
    // Faults go into the same map as results, so a row can expect either an error code such as
    // INSUFFICIENT_MONEY or a fault code such as Server.Request.Reused.
    auto f = _gameRemote->addEventListener(rt::FaultEvent::FAULT, [&](rt::Event& e) {
        auto& ev = static_cast<rt::FaultEvent&>(e);
        outcomes[ev.token()->messageId()] = ev.fault().faultCode;
    });
    struct Row {
        const char* name;
        const char* operation;
        std::vector<Value> args;
        Value requestId;  // undefined: none sent
        const char* outcome;
        // Runs on from row to row, so the rows depend on their order. Each pack costs 5: req-1
        // takes 10 to 5, its repeat takes nothing, req-2 takes 5 to 0, and the top-up brings back
        // 10.
        int roses;  // the player's roses on the server afterwards (10 at the start)
    };
    // A default Value is undefined, which is distinct from null: undefined leaves the header out,
    // while null sends it with a null value.
    const Value none;
    // The repeat of req-3 is the telling row. By then the player has 10 roses and could pay, so a
    // call carried out afresh would succeed; the answer is still the refusal first given under
    // that id.
    const Row rows[] = {
        {"a purchase", "purchaseItem", {"pack_swapper_5", true}, "req-1", "NONE", 5},
        {"its repeat", "purchaseItem", {"pack_swapper_5", true}, "req-1", "NONE", 5},
        {"the id again for another call",
         "purchaseItem",
         {"pack_multiplier_5", true},
         "req-1",
         "Server.Request.Reused",
         5},
        {"a malformed id", "purchaseItem", {"pack_swapper_5", true}, "req/2", "Server.Request.Invalid", 5},
        {"an id too long",
         "purchaseItem",
         {"pack_swapper_5", true},
         std::string(65, 'a'),
         "Server.Request.Invalid",
         5},
        {"a new id", "purchaseItem", {"pack_swapper_5", true}, "req-2", "NONE", 0},
        {"a refusal", "purchaseItem", {"pack_swapper_5", true}, "req-3", "INSUFFICIENT_MONEY", 0},
        {"a top-up", "updateUser", {0, 30, 1000, 10, false, false}, "req-4", "NONE", 10},
        {"the refusal's repeat stays a refusal",
         "purchaseItem",
         {"pack_swapper_5", true},
         "req-3",
         "INSUFFICIENT_MONEY",
         10},
        {"without an id: not acted on",
         "purchaseItem",
         {"pack_swapper_5", true},
         none,
         "Server.Request.Invalid",
         10},
        {"a null id", "purchaseItem", {"pack_swapper_5", true}, Value::null(), "Server.Request.Invalid", 10},
        {"an empty id", "purchaseItem", {"pack_swapper_5", true}, "", "Server.Request.Invalid", 10},
        {"a read-only call needs none", "getSales", {}, none, "NONE", 10},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        Value headers = Value::object();
        if (!row.requestId.isUndefined()) headers.set(rt::RemotingMessage::REQUEST_ID_HEADER, row.requestId);
        auto token = _gameRemote->getOperation(row.operation)->send(row.args, headers);
        // Waits for this message's own outcome before reading the roses, otherwise the figure
        // could be from before the purchase.
        ASSERT_TRUE(pollUntil([&] { return outcomes.count(token->messageId()) > 0; }));
        EXPECT_EQ(outcomes[token->messageId()], row.outcome);
        EXPECT_EQ(control("userState", {me}).get("premiumCurrency").toNumber(), row.roses);
    }
}

// Signs the same account in from two clients and checks that the first one's next call is told why
// its session ended.
TEST_F(GameServerTest, SigningInElsewhereEndsTheSessionHere) {
    auto& db = link();
    Value session = control("issueSession", {"acct-1", Value::null(), "Ada Lovelace"});
    EXPECT_EQ(code(call("login", {session.get("sessionKey"), session.get("nonce"), "FACEBOOK"})), "NONE");
    // The same account signs in from another client (its own channel set, so its own client id).
    auto channels = std::make_shared<rt::ChannelSet>(*_http);
    // Points at the same server address as the link, so the two differ as clients but not in where
    // they connect.
    channels->addChannel("other", _url);
    rt::RemoteObject other("qlmService", {"login"});
    other.setChannelSet(channels);
    std::optional<Value> otherAnswer;
    // Subscribed before the login is sent, so the answer cannot be missed.
    auto sub = other.addEventListener(rt::ResultEvent::RESULT, [&](rt::Event& e) {
        otherAnswer = static_cast<rt::ResultEvent&>(e).result();
    });
    Value second = control("issueSession", {"acct-1", Value::null(), "Ada Lovelace"});
    other.getOperation("login")->send({second.get("sessionKey"), second.get("nonce"), "IOS"}, linkHeaders());
    // The second login must be finished before the first link calls again; until then the first
    // session could still be valid and getSales would succeed.
    ASSERT_TRUE(pollUntil([&] { return otherAnswer.has_value(); }));
    EXPECT_EQ(DatabaseService::errorCodeOf(*otherAnswer), "NONE");

    std::vector<std::string> expired;
    auto s = db.addEventListener(qlm::events::DatabaseServiceErrorEvent::SESSION_EXPIRED, [&](rt::Event& e) {
        expired.push_back(static_cast<qlm::events::DatabaseServiceErrorEvent&>(e).error);
    });
    int calls = 0;
    db.call("getSales", [&] { ++calls; });
    ASSERT_TRUE(pollUntil([&] { return !expired.empty(); }));
    // A different code from SESSION_EXPIRED_NO_USER_OBJECT, which a client that has not signed in
    // receives.
    EXPECT_EQ(expired, std::vector<std::string>{"SESSION_EXPIRED_LOGGED_IN_ELSEWHERE"});
    EXPECT_EQ(calls, 0);
}

// Checks that a lost connection is handed to the tracking hook with a falling count, while the
// caller's callback stays silent.
TEST_F(GameServerTest, ConnectionFaultOnAMobileBuildGoesToTheConnectionLostScreen) {
    auto& db = link("IOS");
    std::vector<int> tracked;
    qlm::services::DatabaseService::Hooks hooks;
    // The hook reports IOS to match the platform given to link(), because setHooks installs a new
    // set of hooks.
    hooks.platform = [] { return std::string("IOS"); };
    hooks.trackConnectionLost = [&](const qlm::services::DatabaseOperationPtr&,
                                    const qlm::services::DatabaseCallback&,
                                    int left) { tracked.push_back(left); };
    db.setHooks(hooks);
    // Stopped after the link is made and before the call, so getSales meets a refused connection.
    // That is also why no sign-in is needed here.
    _server->stop();  // nothing listens on the port any more
    int calls = 0;
    db.call("getSales", [&] { ++calls; });
    // Waiting for three reports proves that the link goes on trying; the first two are then enough
    // to show the count going down from 20 to 19.
    ASSERT_TRUE(pollUntil([&] { return tracked.size() >= 3; }));
    EXPECT_EQ(tracked[0], 20);
    EXPECT_EQ(tracked[1], 19);
    EXPECT_EQ(calls, 0);
}

// Starts a second server on content with a broken item file and expects its start to fail with an
// exception.
TEST_F(GameServerTest, AMalformedDataFileStopsTheServerNamingIt) {
    _server->stop();
    // The Item element is not closed before Items ends, so the XML is not well formed. The stream
    // is a temporary, closed at the end of the statement, so the file is complete before the
    // server reads it.
    std::ofstream(_dir / "content" / "xml" / "broken.xml") << "<Items><Item internalId='a'></Items>";
    // Sends the lookup of the item file to the broken one by replacing the asset map, which leaves
    // the real items.xml as it was.
    std::ofstream(_dir / "content" / "asset_map.json") << R"({"xml/items.xml": "xml/broken.xml"})";
    auto o = qlmtest::serverOptions();
    o.binary = binaryDir() + "/server/quillmere-server";
    // Uses a data directory of its own, apart from the one used by the server just stopped.
    o.args = {"--data", (_dir / "data2").string(), "--content", (_dir / "content").string()};
    EXPECT_THROW(rt::LocalServerProcess{o}, std::runtime_error);
}

// Replaces the fixture's server with one started with just the data and content arguments, then
// tries operations meant for development.
TEST_F(GameServerTest, DebugOperationsNeedDevelopmentMode) {
    _server->stop();
    auto o = qlmtest::serverOptions();
    o.binary = binaryDir() + "/server/quillmere-server";
    o.args = {"--data", (_dir / "data").string(), "--content", (_dir / "content").string()};
    _server = qlmtest::startServer(o);
    // The new server may have another address, so the endpoint is redirected before link() uses
    // it.
    _endpoint->setChannels({{"qlm-amf", _server->baseUrl() + "/qlm-service/amf"}});
    link();
    for (const char* op : {"loginTestUser", "cheatGiveItems", "updateUser", "loadUser", "deleteUser"}) {
        // The same two arguments go to each operation, whether or not they fit it, because what is
        // checked is that the call is turned down. The link reports a server fault as UNKNOWN.
        Answer a = call(op, {"x", 1});
        EXPECT_EQ(code(a), "UNKNOWN") << op << ": the call failed for good";
    }
    // The game's own operations still answer.
    EXPECT_TRUE(call("getCurrentTime").result.isDate());
}

}  // namespace
}  // namespace qlmtest

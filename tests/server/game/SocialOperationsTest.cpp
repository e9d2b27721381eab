/*
 * Plays out what passes between players: gifts, sun-gem requests, help requests, town visits and
 * account look-ups. SetUp signs in three players, makes two of them friends and leaves me as the
 * current one. An operation runs as the player last signed in or loaded, so a test that looks into
 * another inbox has to load me again before it acts as me. Messages are followed from the sender's
 * call to the receiver's inbox, and on to the redeemed item.
 */
#include <gtest/gtest.h>

#include "../GameServerFixture.h"
#include "qlm/persist/BasicUser.h"
#include "qlm/persist/GiftItem.h"
#include "qlm/persist/MessageCenter.h"
#include "qlm/persist/StaffingRequirement.h"

namespace qlmtest {
namespace {

using namespace qlm::persist;
using rt::Value;

// Three players: me, a friend whose social id is above 2^53, and a stranger.
class SocialOperationsTest : public GameServerFixture {
protected:
    static constexpr const char* FRIEND_SID = "9007199254740993";  // 2^53 + 1: a real number drops the 1
    // The order counts: me signs in last, so that the tests start out acting as me, and befriend
    // needs the user numbers that the sign-ins return.
    void SetUp() override {
        GameServerFixture::SetUp();
        link();
        stranger = signIn("acct-s", "3003", "Sam Stranger");
        pal = signIn("acct-f", FRIEND_SID, "Fay Friend");
        me = signIn("acct-m", "1001", "Mo Player");
        control("befriend", {me, pal});
        earnTheFirstLandmark(me);
    }
    // Switches the current player to user and leaves it so. Calls made afterwards act as that
    // player, which some tests rely on and others undo with loadUser.
    std::vector<MessageCenter> inboxOf(double user) {
        call("loadUser", {user});
        std::vector<MessageCenter> out;
        for (auto& m : call("messageCenterInitialize").result.get("data").listItems())
            out.push_back(rt::fromValue<MessageCenter>(m));
        return out;
    }
    double me = 0, pal = 0, stranger = 0;
};

TEST_F(SocialOperationsTest, RequestsAndGiftsGoOnlyToFriendsAndOnlyForWhatPlayersGive) {
    // The sender's own social id is 1001 and the stranger's is 3003. The third row mixes a friend
    // with a stranger: one bad id is enough to refuse the whole request. A social id sent as a
    // number is refused with UNKNOWN before friendship comes into it.
    struct Case {
        const char* name;
        const char* operation;
        std::vector<Value> args;
        const char* code;
    } cases[] = {
        {"a deed from oneself", "requestDeed", {Value::array({"1001"}), "Deed"}, "WRONG_USER"},
        {"a deed from a stranger", "requestDeed", {Value::array({"3003"}), "Deed"}, "WRONG_USER"},
        {"a deed and a stranger", "requestDeed", {Value::array({FRIEND_SID, "3003"}), "Deed"}, "WRONG_USER"},
        {"gold instead of a deed",
         "requestDeed",
         {Value::array({FRIEND_SID}), "GoldConversion125"},
         "NO_SUCH_ITEM"},
        {"a social id as a number", "requestDeed", {Value::array({1002.0}), "Deed"}, "UNKNOWN"},
        {"a gift to oneself", "sendGift", {Value::array({"1001"}), 7}, "WRONG_USER"},
        {"a gift to a stranger", "sendGift", {Value::array({"3003"}), 1}, "WRONG_USER"},
        {"no such gift", "sendGift", {Value::array({FRIEND_SID}), 99}, "NO_SUCH_ITEM"},
        {"help from oneself", "sendHelpRequest", {1, 1, Value::array({"1001"})}, "WRONG_USER"},
    };
    // Placing this house creates a staffing requirement for the help row to refer to. It happens
    // before the snapshot, so the cost of building is not taken for a change made by a refused
    // call.
    call("buyAndPlaceTownTile", {"teapotHouse", land(2), land(2), false, false});
    rt::Bytes before = stateOf(me);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer a = call(c.operation, c.args);
        EXPECT_EQ(codeOf(a), c.code) << a.result.toDebugString();
        // The snapshot is taken once for all rows, so a change left behind by one refused call
        // also fails the rows after it.
        EXPECT_EQ(stateOf(me), before);
    }
    // The inboxes are read after the loop because inboxOf changes the current player, and the
    // refused calls have to come from me.
    EXPECT_TRUE(inboxOf(stranger).empty()) << "nothing reached the stranger";
    EXPECT_TRUE(inboxOf(me).empty()) << "nothing reached the player";
}

TEST_F(SocialOperationsTest, AFriendIsAskedForTheSunGemOnceADayAndGivesOne) {
    EXPECT_EQ(codeOf(call("requestDeed", {Value::array({FRIEND_SID, "555"}), "Deed"})), "NONE")
        << "a social-network friend who does not play is asked through the network alone";
    // Asking again on the same day still answers NONE; the repeat shows only in the inbox, which
    // holds one request below.
    EXPECT_EQ(codeOf(call("requestDeed", {Value::array({FRIEND_SID}), "Deed"})), "NONE");
    // Arrays are compared in order. The friend stands first although asked twice, and 555 is
    // listed although no such player has signed in.
    EXPECT_EQ(call("getFriendsAlreadyRequestedDeeds").result.get("data"),
              Value::array({Value(FRIEND_SID), Value("555")}))
        << "the ids come back as text, digit for digit";
    // From here the friend is the current player, so the request is answered in the friend's name.
    auto asked = inboxOf(pal);
    ASSERT_EQ(asked.size(), 1u) << "one request a day";
    EXPECT_EQ(asked[0].messageType, "RDEED");
    ASSERT_EQ(codeOf(call("responseToGiftRequest", {asked[0].id, true})), "NONE");
    // This loads me again, which redeemGift needs, since the answer lies in my inbox.
    auto answered = inboxOf(me);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0].messageType, "RGFTR");
    ASSERT_EQ(codeOf(call("redeemGift", {answered[0].id})), "NONE");
    EXPECT_EQ(held(figures(me), "Deed"), 1);

    // The next day the friend can be asked again.
    call("cheatTime", {86400});
    EXPECT_TRUE(call("getFriendsAlreadyRequestedDeeds").result.get("data").listItems().empty());
}

// A gift and a sun-gem request each reach a friend once a server day, however often they are sent.
TEST_F(SocialOperationsTest, AFriendGetsOneGiftAndOneRequestADay) {
    struct Case {
        const char* operation;
        std::vector<Value> args;
        const char* messageType;
    } cases[] = {
        {"sendGift", {Value::array({FRIEND_SID}), 1}, "SGIFT"},
        {"requestDeed", {Value::array({FRIEND_SID}), "Deed"}, "RDEED"},
    };
    // Counts the friend's messages of one type, then loads me again; without that the next send
    // would come from the friend. Counting by type matters in the second row, when the inbox
    // already holds two gifts.
    auto received = [&](const char* type) {
        size_t n = 0;
        // The comparison yields 0 or 1, so the sum is the number of matches.
        for (auto& m : inboxOf(pal)) n += m.messageType == type;
        call("loadUser", {me});
        return n;
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.operation);
        ASSERT_EQ(codeOf(call(c.operation, c.args)), "NONE");
        ASSERT_EQ(codeOf(call(c.operation, c.args)), "NONE");
        EXPECT_EQ(received(c.messageType), 1u) << "twice on one day";
        // cheatTime takes seconds, so 86400 is one day. Messages from the day before stay in the
        // inbox, which is why the next count is 2 and not 1.
        call("cheatTime", {86400});
        ASSERT_EQ(codeOf(call(c.operation, c.args)), "NONE");
        EXPECT_EQ(received(c.messageType), 2u) << "again the next day";
    }
}

TEST_F(SocialOperationsTest, GiftsReachAFriendWhoseSocialIdIsAboveTwoToThe53) {
    ASSERT_EQ(codeOf(call("sendGift", {Value::array({FRIEND_SID}), 1})), "NONE");
    // Had the id passed through a double, it would come back as 9007199254740992 and the
    // comparison would fail.
    EXPECT_EQ(call("getFriendsAlreadyGifted").result.get("data"), Value::array({Value(FRIEND_SID)}));
    // The house has to stand first, because its staffing requirement supplies the id for the help
    // request.
    call("buyAndPlaceTownTile", {"teapotHouse", land(2), land(2), false, false});
    auto req = rt::fromValue<StaffingRequirement>(call("getStaffingRequirements").result.get("data").at(0));
    Answer help = call("sendHelpRequest", {req.id, 1, Value::array({FRIEND_SID})});
    ASSERT_EQ(codeOf(help), "NONE");
    auto h = rt::fromValue<UserHelpRequest>(help.result.get("data"));
    ASSERT_EQ(h.messageCenterResponses.size(), 1u);
    // Both ends of a help request are social ids kept as text, unlike the senderId of an inbox
    // message, which is compared with a user number elsewhere.
    EXPECT_EQ(h.messageCenterResponses[0].receiverId, FRIEND_SID);
    EXPECT_EQ(h.messageCenterResponses[0].senderId, "1001");
    auto inbox = inboxOf(pal);
    ASSERT_EQ(inbox.size(), 2u) << "the gift and the help request";
}

TEST_F(SocialOperationsTest, TownsAndAccountsAreShownToFriendsOnly) {
    EXPECT_EQ(codeOf(call("visitFriend", {stranger})), "WRONG_USER");
    EXPECT_EQ(codeOf(call("visitFriend", {me})), "WRONG_USER") << "the player's own town is no visit";
    // The look-up accepts an account id or a user number, and a stranger is refused by either.
    EXPECT_EQ(codeOf(call("getBasicUserInfo", {"acct-s"})), "WRONG_USER");
    EXPECT_EQ(codeOf(call("getBasicUserInfo", {stranger})), "WRONG_USER");
    // Read after the refused visits: 1000 is the starting gold, so a bonus paid by mistake would
    // show here.
    RemoteUser unpaid = figures(me);
    EXPECT_EQ(unpaid.gameCurrency, 1000) << "no visit bonus for a refused visit";

    Answer visit = call("visitFriend", {pal});
    ASSERT_EQ(codeOf(visit), "NONE");
    EXPECT_TRUE(visit.result.get("data2").toBool());
    EXPECT_EQ(codeOf(call("getBasicUserInfo", {"acct-f"})), "NONE");
    // One's own account may be looked up, although one's own town may not be visited.
    EXPECT_EQ(rt::fromValue<BasicUser>(call("getBasicUserInfo", {"acct-m"}).result.get("data")).userId, me);
}

TEST_F(SocialOperationsTest, AFriendActingThroughTheControlSendsAGiftThatIsRedeemedOnce) {
    // The outer array is the argument list for sendGift. Its first element is itself an array, the
    // receivers' social ids, and its second is the gift id.
    rt::Value sent = control("actAs", {pal, "sendGift", Value::array({Value(Value::array({"1001"})), 2})});
    EXPECT_EQ(qlm::services::DatabaseService::errorCodeOf(sent), "NONE") << sent.toDebugString();
    auto inbox = inboxOf(me);
    ASSERT_EQ(inbox.size(), 1u);
    EXPECT_EQ(inbox[0].messageType, "SGIFT");
    EXPECT_EQ(inbox[0].senderId, pal);
    // The date sent is itself left out: asking from the exact creation time finds nothing, while
    // one millisecond earlier finds the gift.
    Value later = call("messageCenterUpdate", {Value(rt::Date{inbox[0].createdDate->ms})}).result.get("data");
    EXPECT_TRUE(later.listItems().empty()) << "only entries newer than the date sent";
    Value since =
        call("messageCenterUpdate", {Value(rt::Date{inbox[0].createdDate->ms - 1})}).result.get("data");
    EXPECT_EQ(since.listItems().size(), 1u);

    // The count is compared with this starting value, so the test holds whatever the player owned
    // before. It must rise by one on the first redemption and stay there after the second.
    int before = held(figures(me), "swapperHint");
    Answer first = call("redeemGift", {inbox[0].id});
    ASSERT_EQ(codeOf(first), "NONE");
    EXPECT_EQ(held(figures(me), "swapperHint"), before + 1);
    EXPECT_EQ(codeOf(call("redeemGift", {inbox[0].id})), "NO_SUCH_ITEM") << "a gift is redeemed once";
    EXPECT_EQ(held(figures(me), "swapperHint"), before + 1);

    EXPECT_EQ(qlm::services::DatabaseService::errorCodeOf(
                  control("actAs", {pal, "sendGift", Value::array({Value(Value::array({"1001"})), 99})})),
              "NO_SUCH_ITEM");
    EXPECT_EQ(qlm::services::DatabaseService::errorCodeOf(
                  control("actAs", {pal, "sendGift", Value::array({Value(Value::array({"3003"})), 1})})),
              "WRONG_USER")
        << "a friend acting through the control is held to the same rules";
}

TEST_F(SocialOperationsTest, TheGiftListNamesTheTimeInWhichEachGiftIsGiven) {
    Answer gifts = call("getAllGiftItems");
    ASSERT_EQ(codeOf(gifts), "NONE");
    // This operation answers with the date itself, not with a record that has a data field.
    Value clock = call("getCurrentTime").result;
    ASSERT_TRUE(clock.isDate());
    double now = clock.asDate().ms;
    auto list = gifts.result.get("data").listItems();
    // An empty list would let the loop pass without checking a gift.
    ASSERT_FALSE(list.empty());
    // Ids must run 1, 2, 3 and so on, in list order and without gaps.
    int expected = 1;
    for (auto& v : list) {
        auto g = rt::fromValue<GiftItem>(v);
        EXPECT_EQ(g.id, expected++);
        // These are checked before the dates are dereferenced below.
        ASSERT_TRUE(g.start && g.end && g.item);
        // A gift's time includes its start and excludes its end: start <= now < end.
        EXPECT_LE(g.start->ms, now);
        EXPECT_GT(g.end->ms, now);
    }
}

TEST_F(SocialOperationsTest, TheGuidesTownIsBuiltInAndAVisitPaysOnceADay) {
    RemoteUser before = figures(me);
    // The guide's town is visited under the id -100, with no befriend call beforehand.
    Answer first = call("visitFriend", {-100});
    ASSERT_EQ(codeOf(first), "NONE");
    EXPECT_FALSE(first.result.get("data1").listItems().empty());
    EXPECT_TRUE(first.result.get("data2").toBool());
    EXPECT_TRUE(first.result.get("data3").toBool());
    EXPECT_EQ(figures(me).gameCurrency, before.gameCurrency + 50);
    Answer again = call("visitFriend", {-100});
    // data2 tells whether this visit paid the bonus; it goes from true to false on the same day,
    // in step with the gold.
    EXPECT_FALSE(again.result.get("data2").toBool());
    EXPECT_FALSE(again.result.get("data3").toBool());
    EXPECT_EQ(figures(me).gameCurrency, before.gameCurrency + 50)
        << "the second visit of the day pays nothing";
    // advanceClock takes milliseconds, unlike cheatTime: 86,400,000 of them make one day.
    control("advanceClock", {86400000.0});
    EXPECT_TRUE(call("visitFriend", {-100}).result.get("data2").toBool()) << "a new day pays again";
}

}  // namespace
}  // namespace qlmtest

/*
 * Checks that the persisted records keep their data and their class aliases through the AMF codec,
 * and that the logic they carry gives the right results. A record becomes an rt::Value, then
 * bytes, then a value again, and fromValue builds the typed record from that. The registered
 * aliases link the two sides, so the fixture sets them up anew around each of its tests. Small
 * builders supply sample records, and the later tests call record methods directly: staffing
 * counts, short names, raid slots, prices and session-lost text keys.
 */
#include <gtest/gtest.h>

#include "qlm/enums/ErrorCode.h"
#include "qlm/persist/BasicUser.h"
#include "qlm/persist/Challenge.h"
#include "qlm/persist/ConsecutiveReward.h"
#include "qlm/persist/ErrorCodeCase.h"
#include "qlm/persist/GiftItem.h"
#include "qlm/persist/Marquee.h"
#include "qlm/persist/MessageCenter.h"
#include "qlm/persist/RecordAliases.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/persist/Settings.h"
#include "qlm/persist/StaffingRequirement.h"
#include "qlm/persist/UserHelpRequestReverse.h"
#include "runtime/amf/AmfCodec.h"

namespace qlm::persist {
namespace {

// The alias registry is one shared instance, so it is cleared before registering and again on the
// way out. Without that, aliases set by one test would still be there for the next.
class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::ClassAliasRegistry::instance().clear();
        registerRecordAliases();
    }
    void TearDown() override { rt::ClassAliasRegistry::instance().clear(); }

    // Through the wire and back into a record.
    template <class R>
    static R wire(const R& r) {
        auto bytes = rt::AmfCodec::encode(rt::toValue(r));
        rt::Value decoded = rt::AmfCodec::decode(bytes);
        // A record whose alias was lost in encoding would show up here, with the decoded value
        // printed. The check does not stop the test, so fromValue still runs after a failure.
        EXPECT_TRUE(rt::isRecord<R>(decoded)) << decoded.toDebugString();
        return rt::fromValue<R>(decoded);
    }
    template <class R>
    static rt::Bytes bytes(const R& r) {
        // Gives the encoded form, used as an equality check: two records count as the same when
        // their bytes match, which spares the tests a comparison of each field.
        return rt::AmfCodec::encode(rt::toValue(r));
    }
};

RemoteItem item(int id, std::string internalId, std::string type) {
    RemoteItem i;
    i.id = id;
    i.internalId = std::move(internalId);
    // Reads i.internalId and not the parameter, which was moved from on the line before. For
    // "bakery" this gives "NAME_bakery".
    i.displayName = "NAME_" + i.internalId;
    i.earnedCost = 500;
    i.premiumCost = 0;
    i.value = "10";
    i.level = 3;
    i.type = std::move(type);
    i.description = "desc";
    return i;
}

// Builds a town tile with its nested isometric tile and item. With done false, completedDate stays
// empty, so callers can cover both the set and the unset date; with done true it lies 60000 after
// the creation date. An even x gives a flipped tile.
UserTownTile townTile(double id, int x, int z, std::string tileId, bool done) {
    UserTownTile t;
    t.id = id;
    t.userId = 77;
    t.x = x;
    t.z = z;
    t.flipped = x % 2 == 0;
    t.createdDate = rt::Date{1.7e12};
    if (done) t.completedDate = rt::Date{1.7e12 + 60000};
    RemoteIsoTile iso;
    iso.itemId = 9;
    iso.xp = 25;
    iso.seconds = 300;
    iso.subgroups = {"generic", "shops"};
    // The nested item takes the same id, 9, as itemId above, so the tile and its item agree.
    iso.item = item(9, std::move(tileId), "ISO");
    t.isoTile = iso;
    return t;
}

RemoteUser fullUser() {
    RemoteUser u;
    // 3 * 4294967296 + 5 is 12884901893, which a double holds exactly but a 32-bit integer would
    // cut down to 5.
    u.id = 4294967296.0 * 3 + 5;  // beyond 32 bits
    u.xp = 1200;
    u.energy = 18;
    u.gameCurrency = 3500;
    u.premiumCurrency = 12;
    u.maxAppeal = 340;
    u.createdDate = rt::Date{1.6e12};
    u.lastAccess = rt::Date{1.7e12};
    u.tutorialComplete = true;
    u.story = Story{4, "<quests><q id=\"a\"/></quests>"};
    u.items = {UserItem{1, 4, 3, item(20, "multiplierHint", "HIN")},
               UserItem{2, 4, 1, item(21, "Deed", "DED")}};
    // One finished and one unfinished tile, in this order: the round-trip test expects "statue" at
    // index 1 with no completion date.
    u.townTiles = {townTile(100, 4, 6, "bakery", true), townTile(101, 10, 2, "statue", false)};
    u.expansionTiles = {townTile(102, 0, 0, "Expansion", true)};
    RemoteScene scene;
    scene.id = 3;
    scene.chapter = 1;
    scene.energy = 5;
    scene.level1 = 100;
    scene.level5 = 5000;
    scene.item = item(30, "scnrabbithole", "SCN");
    u.sceneMasteries = {SceneMastery{8, 4, {scene}, 950, 2400}};
    u.boughtScenes = {"scnattic"};
    u.questActions = {"q1_t2"};
    u.completedQuests = {"q0"};
    u.socialId = "100200300";
    u.displayName = "Ada Lovelace";
    QLMFriend f;
    f.id = 55;
    f.displayName = "Bob Stone";
    u.friends = {f};
    u.friendVisits = {55, 56};
    RaidTownInstance raid;
    raid.id = 9;
    RaidParticipant p;
    p.id = 1;
    p.userId = 4;
    // Only the first participant slot is filled, so the round trip also shows that an empty slot
    // comes back empty.
    raid.raidParticipant01 = p;
    // This local shares its name with the rt namespace. A name followed by :: is looked up among
    // namespaces and types only, so rt::Date below still means the namespace.
    RaidTownTile rt;
    rt.id = 2;
    // The default tile is optional and has to be given a value before the two lines below reach
    // into it.
    rt.raidDefaultTownTile = RaidDefaultTownTile{};
    rt.raidDefaultTownTile->item = item(40, "ruin", "ISO");
    rt.raidDefaultTownTile->raidEvent = RaidEvent{1, "storm", "d", rt::Date{1.0}, std::nullopt};
    raid.raidTownTiles = {rt};
    u.raidTownInstances = {raid};
    u.groupName = "B";
    return u;
}

// The byte comparison covers the whole record at once, while the checks after it read the decoded
// record itself, down to items three levels deep. The size is asserted first because a shorter
// list would make the indexing below undefined.
TEST_F(RecordsTest, FullPlayerRoundTripsThroughTheWire) {
    RemoteUser u = fullUser();
    RemoteUser back = wire(u);
    EXPECT_EQ(bytes(back), bytes(u));  // every field, nested records included
    EXPECT_EQ(back.id, u.id);
    ASSERT_EQ(back.townTiles.size(), 2u);
    EXPECT_EQ(back.townTiles[1].isoTile->item->internalId, "statue");
    EXPECT_FALSE(back.townTiles[1].completedDate.has_value());
    EXPECT_EQ(back.sceneMasteries[0].scenes[0].item->internalId, "scnrabbithole");
    EXPECT_EQ(back.raidTownInstances[0].raidTownTiles[0].item()->internalId, "ruin");
    EXPECT_FALSE(back.raidTownInstances[0].raidParticipant02.has_value());
    EXPECT_EQ(back.story->storyXml, u.story->storyXml);
}

TEST_F(RecordsTest, RecordsGoOutUnderTheirAliases) {
    rt::Value v = rt::toValue(fullUser());
    EXPECT_EQ(v.asObject().className, "quillmere.persist.RemoteUser");
    EXPECT_EQ(v.get("items").at(0).asObject().className, "quillmere.persist.UserItem");
    EXPECT_EQ(v.get("townTiles").at(0).get("isoTile").asObject().className,
              "quillmere.persist.RemoteIsoTile");
    // Counts the members RemoteUser puts on the wire. Adding or removing a wire field changes this
    // number, so it has to be updated together with the record.
    EXPECT_EQ(v.size(), 53u);
}

TEST_F(RecordsTest, InventoryAndTownAcceptMapsAndDropForeignElements) {
    rt::Value v = rt::toValue(fullUser());
    // The server may send the town as a map keyed by tile id, with an untyped element in it.
    rt::Value town = rt::Value::object();
    // The keys 100, x and 101 are only labels. The tiles are expected back in insertion order with
    // the untyped middle element dropped, leaving 100 and 101.
    town.set("100", rt::toValue(townTile(100, 1, 1, "bakery", true)));
    town.set("x", rt::Value::object({{"id", 5}, {"x", 3}}));
    town.set("101", rt::toValue(townTile(101, 2, 2, "statue", true)));
    v.set("townTiles", town);
    // Of the three elements only the UserItem fits the list. The number 7 is not a record, and the
    // town tile is a record of another type, so both are left out and one item remains.
    rt::Value items = rt::Value::array({rt::toValue(UserItem{1, 4, 2, item(20, "swapperHint", "HIN")}),
                                        rt::Value(7), rt::toValue(townTile(1, 1, 1, "wrong", true))});
    v.set("items", items);
    // The text entry is skipped and not read as a zero, so 55, "text", 57 becomes 55, 57.
    v.set("friendVisits", rt::Value::object({{"a", 55}, {"b", "text"}, {"c", 57}}));
    // The altered value goes through the codec first, so the maps are read in their decoded form
    // and not as built here.
    RemoteUser u = rt::fromValue<RemoteUser>(rt::AmfCodec::decode(rt::AmfCodec::encode(v)));
    ASSERT_EQ(u.townTiles.size(), 2u);
    EXPECT_EQ(u.townTiles[0].id, 100);
    EXPECT_EQ(u.townTiles[1].id, 101);
    ASSERT_EQ(u.items.size(), 1u);
    EXPECT_EQ(u.items[0].item->internalId, "swapperHint");
    EXPECT_EQ(u.friendVisits, (std::vector<double>{55, 57}));
}

TEST_F(RecordsTest, StatusRecordUsesUnderscoredWireNames) {
    // The raw value is checked for the underscored keys and the decoded record through its
    // getters. A renamed key on both sides would still round trip, so the first check is what pins
    // the wire format.
    ErrorCodeCase e{"INSUFFICIENT_MONEY", "not enough", {rt::Value("gold")}, "1.2.3"};
    rt::Value v = rt::toValue(e);
    EXPECT_EQ(v.get("_errorCode").asString(), "INSUFFICIENT_MONEY");
    EXPECT_EQ(v.get("_version").asString(), "1.2.3");
    ErrorCodeCase back = wire(e);
    EXPECT_EQ(back.getErrorCode(), "INSUFFICIENT_MONEY");
    EXPECT_EQ(back.getErrorMsg(), "not enough");
    EXPECT_EQ(back.getErrorSpecifics().size(), 1u);
    EXPECT_EQ(back.getVersion(), "1.2.3");
}

// These records are filled by position, so a field inserted in the middle of a struct shifts the
// values that follow it here. The empty optionals in ConsecutiveReward also take absent values
// through the codec.
TEST_F(RecordsTest, SmallRecordsRoundTrip) {
    Settings s{7, "ia", "im", "1.0.0", "https://cdn/android-x", "map.json", "2.1.0"};
    EXPECT_EQ(bytes(wire(s)), bytes(s));
    BasicUser b{12, 300, 4, 90, {"scnattic"}};
    EXPECT_EQ(bytes(wire(b)), bytes(b));
    GiftItem g{3, rt::Date{1}, rt::Date{2}, item(5, "Energy10", "NGS")};
    EXPECT_EQ(bytes(wire(g)), bytes(g));
    ConsecutiveReward c{1, 10, 50, 0, std::nullopt, std::nullopt, 2, std::nullopt};
    EXPECT_EQ(bytes(wire(c)), bytes(c));
    Marquee m{1, "http://a/p.png", "https://a/p.png", "showIso:bakery"};
    EXPECT_EQ(bytes(wire(m)), bytes(m));
}

TEST_F(RecordsTest, MessageEntitiesArriveTyped) {
    Challenge ch;
    ch.id = 4;
    ch.uid = 1;
    ch.rid = 2;
    ch.uPoints = 900;
    ch.scene = RemoteScene{};
    ch.scene->isBlitz = true;
    UserHelpRequestReverse help{6, rt::Date{5}, StaffingRequirementReverse{3, 1, rt::Date{4}, std::nullopt}};
    // Entities are stored as ready-made values so that three record types can share one table. The
    // alias column names the class each must still carry after being nested in a message.
    struct Case {
        const char* type;
        rt::Value entity;
        const char* alias;
    } cases[] = {
        {"SCHAL", rt::toValue(ch), "quillmere.persist.Challenge"},
        {"RSTAF", rt::toValue(help), "quillmere.persist.UserHelpRequestReverse"},
        {"SGIFT", rt::toValue(item(1, "Deed", "DED")), "quillmere.persist.RemoteItem"},
    };
    for (auto& c : cases) {
        MessageCenter m{10, 1, 2, rt::Date{100}, std::nullopt, false, c.type, c.entity};
        MessageCenter back = wire(m);
        EXPECT_TRUE(back.specificEntity.isA(c.alias)) << c.type;
        EXPECT_EQ(bytes(back), bytes(m)) << c.type;
    }
    // An object without a class alias can still be turned into a message: its fields are read by
    // name, and the unknown "extra" member does no harm.
    auto untyped = rt::Value::object({{"id", 3}, {"senderId", 8}, {"messageType", "RDEED"}, {"extra", 1}});
    MessageCenter m = MessageCenter::toMessageCenter(untyped);
    EXPECT_EQ(m.id, 3);
    EXPECT_EQ(m.senderId, 8);
    EXPECT_EQ(m.messageType, "RDEED");
}

MessageCenterStaffingResponse answer(const std::string& friendId, bool yes) {
    MessageCenterStaffingResponse r;
    r.receiverId = friendId;
    r.response = yes;
    return r;
}

TEST_F(RecordsTest, StaffingCountsEachFriendOnceAndBoughtPositions) {
    StaffingRequirement req;
    UserHelpRequest first, second;
    // Friend 11 says yes to both requests, 12 says no and 13 says yes. The distinct yes answers
    // are 11 and 13, so two positions are filled, and the purchase added below makes three.
    first.messageCenterResponses = {answer("11", true), answer("12", false)};
    second.messageCenterResponses = {answer("11", true), answer("13", true)};
    req.helpRequests = {first, second};
    EXPECT_EQ(req.positionsFilled(), 2);
    req.boughtStaff = {BoughtStaff{1, 0, rt::Date{1}}};
    EXPECT_EQ(req.positionsFilled(), 3);
    // Bought staff do not appear here: the count is three, but only the two friends are listed, in
    // the order they first said yes.
    auto positions = req.friendPositions();
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0].receiverId, "11");
    EXPECT_EQ(positions[1].receiverId, "13");

    // Social ids above 2^53 that a real number would merge stay two friends, digit for digit,
    // through the wire too.
    StaffingRequirement big;
    UserHelpRequest asked;
    // 9007199254740993 is 2^53 + 1. As a double it would round to 9007199254740992, the other
    // friend's id, and the count would drop to one.
    asked.messageCenterResponses = {answer("9007199254740993", true), answer("9007199254740992", true)};
    big.helpRequests = {asked};
    EXPECT_EQ(big.positionsFilled(), 2);
    EXPECT_EQ(wire(asked.messageCenterResponses[0]).receiverId, "9007199254740993");
    // The single purchase is found under 0. Asking for one that does not exist gives null, so
    // callers must test the pointer.
    ASSERT_NE(req.getBoughtStatus(0), nullptr);
    EXPECT_EQ(req.getBoughtStatus(1), nullptr);

    // A null list of purchases arrives as an empty one.
    rt::Value v = rt::toValue(req);
    v.set("boughtStaff", nullptr);
    EXPECT_TRUE(rt::fromValue<StaffingRequirement>(v).boughtStaff.empty());
}

// The name is cut one letter after its first space, so "Jo Ann Smith" gives "Jo A" and not the
// initial of the surname. With no space, or nothing after it, the name is returned unchanged.
TEST_F(RecordsTest, FriendShortName) {
    struct Case {
        const char* name;
        const char* shortName;
    } cases[] = {
        {"Ada Lovelace", "Ada L"}, {"Cher", "Cher"}, {"", ""}, {"Ada ", "Ada "}, {"Jo Ann Smith", "Jo A"}};
    for (auto& c : cases) {
        QLMFriend f;
        f.displayName = c.name;
        EXPECT_EQ(f.firstNameLastInitial(), c.shortName) << c.name;
    }
}

RaidParticipant participant(int id, int userId, int repaired) {
    RaidParticipant p;
    p.id = id;
    p.userId = userId;
    p.buildingsRepaired = repaired;
    // Pearls follow from repairs, two for each, so the totals in the raid test can be worked out
    // from the repair counts.
    p.pearlsSpent = repaired * 2;
    return p;
}

TEST_F(RecordsTest, RaidSlotsAndCompletion) {
    RaidTownInstance raid;
    // With no repairs done and none remaining the percentage is 0, not a division by zero. With no
    // host in the raid, the id passed in is returned.
    EXPECT_EQ(raid.completionPercentage(), 0);
    EXPECT_EQ(raid.getHostUserId(42), 42);
    raid.raidParticipant01 = participant(1, 100, 3);
    raid.raidParticipant03 = participant(3, 300, 1);
    // The players have made 3 + 1 = 4 repairs and 4 remain, so 4 of 8 gives 50 percent. The pearls
    // are 6 + 2 = 8.
    raid.repairsRemaining = 4;
    EXPECT_EQ(raid.numPlayers(), 2);
    EXPECT_EQ(raid.completionPercentage(), 50);
    EXPECT_EQ(raid.pearlsSpent(), 8);
    // Indexes run from 0 to 5 and stand for the slots, not for the players present. Index 1 is the
    // empty second slot and gives null, while index 2 reaches user 300 in the third.
    EXPECT_EQ(raid.getPlayerByIndex(-1), nullptr);
    EXPECT_EQ(raid.getPlayerByIndex(6), nullptr);
    EXPECT_EQ(raid.getPlayerByIndex(1), nullptr);
    EXPECT_EQ(raid.getPlayerByIndex(2)->userId, 300);
    EXPECT_EQ(raid.getHostUserId(42), 100);

    // Membership goes by userId: the participant id 9 is new, but user 300 is already in. User 200
    // then takes the first free slot, index 1.
    raid.addUserToRaid(participant(9, 300, 0));  // already present
    EXPECT_EQ(raid.numPlayers(), 2);
    raid.addUserToRaid(participant(2, 200, 0));
    EXPECT_EQ(raid.getPlayerByIndex(1)->userId, 200);
    // Three slots are free, so users 400 to 402 get in and the rest are turned away without an
    // error.
    for (int u = 400; u < 410; ++u) raid.addUserToRaid(participant(u, u, 0));
    EXPECT_EQ(raid.numPlayers(), 6);
    EXPECT_FALSE(raid.userAlreadyJoined(405));

    RaidTownTile damaged, repaired;
    damaged.id = repaired.id = 7;
    repaired.repairedAt = rt::Date{5};
    raid.townTiles = {damaged};
    // The report updates three things together: the player is matched by userId, the tile by its
    // id 7, and the remaining repairs go from 4 to 3.
    raid.updateAfterRepair(participant(3, 300, 2), repaired);
    EXPECT_EQ(raid.repairsRemaining, 3);
    EXPECT_EQ(raid.getPlayerByUserId(300)->buildingsRepaired, 2);
    EXPECT_TRUE(raid.townTiles[0].repairedAt.has_value());
    // A report that arrives when nothing remains must leave the counter at 0 and not take it to
    // -1.
    raid.repairsRemaining = 0;
    raid.updateAfterRepair(participant(3, 300, 3), repaired);
    EXPECT_EQ(raid.repairsRemaining, 0);
}

TEST_F(RecordsTest, ItemPricedInRosesExactlyWithARosePrice) {
    // The builder gives the item an earned cost of 500 and a premium cost of 0. The earned cost
    // stays at 500 below, so the premium cost alone decides.
    RemoteItem gold = item(1, "a", "ISO");
    EXPECT_FALSE(gold.premium());
    gold.premiumCost = 3;
    EXPECT_TRUE(gold.premium());
}

// The title depends on the code alone, but the body for a login elsewhere also depends on the
// platform: IOS has its own text and ANDROID gets the plain one. The button key is the same in
// each case.
TEST(ErrorCodeTest, SessionLostKeysByCodeAndBuild) {
    using enums::ErrorCode;
    struct Case {
        std::string_view code, platform, title, body;
    } cases[] = {
        {ErrorCode::SESSION_EXPIRED_LOGGED_IN_ELSEWHERE, "IOS", "SESSION_LOST_LOGGED_IN_ELSEWHERE_TITLE",
         "SESSION_LOST_LOGGED_IN_ELSEWHERE_BODY_IOS"},
        {ErrorCode::SESSION_EXPIRED_LOGGED_IN_ELSEWHERE, "ANDROID", "SESSION_LOST_LOGGED_IN_ELSEWHERE_TITLE",
         "SESSION_LOST_LOGGED_IN_ELSEWHERE_BODY"},
        {ErrorCode::SESSION_EXPIRED_NO_USER_OBJECT, "IOS", "SESSION_LOST_TITLE", "SESSION_LOST_BODY"},
    };
    for (auto& c : cases) {
        auto keys = ErrorCode::sessionLostKeys(c.code, c.platform);
        EXPECT_EQ(keys.title, c.title);
        EXPECT_EQ(keys.body, c.body);
        EXPECT_EQ(keys.button, "SESSION_LOST_BUTTON");
    }
    int expiring = 0;
    // Each true adds one. Pinning both the expiring codes and the full list means a new code makes
    // this test fail until someone decides which group it belongs to.
    for (auto code : ErrorCode::ALL) expiring += ErrorCode::isSessionExpired(code);
    EXPECT_EQ(expiring, 3);
    EXPECT_EQ(ErrorCode::ALL.size(), 20u);
}

}  // namespace
}  // namespace qlm::persist

/*
 * Runs C++ structs through the whole record path: a static field list per type turns a struct into
 * a Value, the codec turns that into bytes and back, and the same list fills a struct again. Class
 * names come from a registry shared by the whole process, so the fixture resets it around each
 * test. Besides the round trip, the tests cover types without an alias, input of unexpected kinds,
 * a list that contains itself, and an alias claimed by a second type.
 */
#include "runtime/amf/RecordType.h"

#include <gtest/gtest.h>

#include "runtime/amf/AmfCodec.h"

namespace rt {
namespace {

struct Tile {
    int32_t id = 0;
    double x = 0;
    // The descriptor is a function-local static: it is built on the first call, and later callers
    // get a reference to the same object.
    static const RecordType<Tile>& recordType() {
        static const RecordType<Tile> t("test.Tile", {field("id", &Tile::id), field("x", &Tile::x)});
        return t;
    }
};

struct Player {
    double id = 0;  // 64-bit ids travel as doubles
    uint32_t userId = 0;
    int64_t socialId = 0;
    std::string name;
    bool vip = false;
    Date created;
    std::vector<Tile> tiles;
    std::optional<Tile> home;
    Value extra;
    static const RecordType<Player>& recordType() {
        static const RecordType<Player> t(
            "test.Player",
            {field("id", &Player::id), field("userId", &Player::userId), field("socialId", &Player::socialId),
             field("name", &Player::name), field("vip", &Player::vip), field("created", &Player::created),
             field("tiles", &Player::tiles), field("home", &Player::home), field("extra", &Player::extra)});
        return t;
    }
};

class RecordTypeTest : public ::testing::Test {
protected:
    // Tile goes in under its declared name "test.Tile", while Player gets an explicit alias that
    // replaces "test.Player" on the wire.
    void SetUp() override {
        ClassAliasRegistry::instance().clear();
        ClassAliasRegistry::instance().registerClassAlias<Tile>();
        ClassAliasRegistry::instance().registerClassAlias<Player>("srv.RemoteUser");
    }
    void TearDown() override { ClassAliasRegistry::instance().clear(); }
};

TEST_F(RecordTypeTest, OneDeclarationServesEncodeAliasAndDecode) {
    Player p;
    p.id = 1234567890123.0;
    // Above the int32 maximum of 2147483647, so a path that went through a signed 32-bit integer
    // would bring back a negative number.
    p.userId = 4000000000u;
    p.socialId = 10000000000000001;
    p.name = "Ada";
    p.vip = true;
    p.created = Date{1700000000000.0};
    p.tiles = {{1, 2.5}, {2, 3.5}};
    p.home = Tile{9, 1};
    p.extra = Value::object({{"k", "v"}});

    Value v = toValue(p);
    EXPECT_TRUE(v.isA("srv.RemoteUser"));
    EXPECT_FALSE(v.asObject().dynamic);
    // One sealed member for each of the nine fields in Player's list; adding a field there changes
    // this count.
    EXPECT_EQ(v.asObject().sealedCount, 9u);
    Value wire = AmfCodec::decode(AmfCodec::encode(v));
    ASSERT_TRUE(isRecord<Player>(wire));
    // Nested records carry their own alias, so a list item can be recognised without its parent.
    EXPECT_TRUE(isRecord<Tile>(wire.get("tiles").at(0)));
    Player back = fromValue<Player>(wire);
    EXPECT_EQ(back.id, p.id);
    EXPECT_EQ(back.userId, p.userId);
    EXPECT_EQ(back.name, "Ada");
    EXPECT_TRUE(back.vip);
    EXPECT_EQ(back.created, p.created);
    ASSERT_EQ(back.tiles.size(), 2u);
    EXPECT_EQ(back.tiles[1].x, 3.5);
    ASSERT_TRUE(back.home);
    EXPECT_EQ(back.home->id, 9);
    EXPECT_EQ(back.extra, p.extra);
}

TEST_F(RecordTypeTest, UnregisteredTypesTravelAnonymousAndAreNotRecognised) {
    // Undoes the registration from SetUp, so Tile has no alias for the next three checks. Without
    // one, even a value made from a Tile is not recognised.
    ClassAliasRegistry::instance().clear();
    Value v = toValue(Tile{1, 2});
    EXPECT_EQ(v.asObject().className, "");
    EXPECT_FALSE(isRecord<Tile>(v));
    ClassAliasRegistry::instance().registerClassAlias<Tile>();
    EXPECT_FALSE(isRecord<Tile>(Value::object("other.Tile")));
    EXPECT_TRUE(isRecord<Tile>(Value::object("test.Tile")));
}

TEST_F(RecordTypeTest, DecodingIsLenientAboutWhatPeersSend) {
    Value ac = Value::object("flex.messaging.io.ArrayCollection");
    ac.asObject().externalizable = true;
    ac.set("source", Value::array({Value::object({{"id", "7"}})}));
    // -1 wraps modulo 2^32 to 4294967295. A null name becomes empty text, not the "null" that
    // toString() gives, and a null home leaves the optional unset. The id "7" inside the
    // collection is text and still fills an int32_t.
    Value v = Value::object({{"userId", -1},
                             {"name", Value(nullptr)},
                             {"vip", "true"},
                             {"tiles", ac},
                             {"socialId", "12345678901234567"},
                             {"home", Value(nullptr)}});
    Player p = fromValue<Player>(v);
    EXPECT_EQ(p.userId, 4294967295u);
    EXPECT_EQ(p.name, "");
    EXPECT_TRUE(p.vip);
    ASSERT_EQ(p.tiles.size(), 1u);
    EXPECT_EQ(p.tiles[0].id, 7);
    // The number is odd and above 2^53, where doubles are 2 apart, so parsing the text through a
    // double would change it.
    EXPECT_EQ(p.socialId, 12345678901234567);  // kept exact when sent as text
    EXPECT_FALSE(p.home);
    EXPECT_EQ(p.id, 0);  // missing: default
}

TEST_F(RecordTypeTest, AListFieldThatHoldsItselfDecodesAsNoItems) {
    // A player whose "tiles" is a collection whose source is that collection, as a peer can send it.
    std::string bytes = std::string("\x0A\x0B\x01", 3) + "\x0Btiles" + "\x0A\x07\x43" +
                        "flex.messaging.io.ArrayCollection" + std::string("\x0A\x02", 2) + "\x09name" +
                        "\x06\x07"
                        "Ada" +
                        std::string("\x01", 1);
    Player p = fromValue<Player>(AmfCodec::decode(Bytes(bytes.begin(), bytes.end())));
    // A collection that leads back to itself counts as no list, so the field ends up empty and the
    // conversion must end instead of following the source forever.
    EXPECT_TRUE(p.tiles.empty());
    EXPECT_EQ(p.name, "Ada") << "the fields beside it still decode";
}

TEST_F(RecordTypeTest, AnAliasBelongsToOneType) {
    // SetUp gave this alias to Player. Registering it for Tile takes it away from Player, which is
    // left with none, and replaces Tile's own "test.Tile".
    ClassAliasRegistry::instance().registerClassAlias<Tile>("srv.RemoteUser");
    EXPECT_EQ(aliasOf<Player>(), "");
    EXPECT_EQ(aliasOf<Tile>(), "srv.RemoteUser");
}

}  // namespace
}  // namespace rt

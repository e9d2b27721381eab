/*
 * Checks a placed object: writing it to XML and reading it back, its staffing state and its
 * copies. Tiles refer to their description by id, so the fixture first registers a plain building,
 * a path and a beacon that needs five friends. The staffing test depends on order, because a tile
 * keeps the requirement it found and has to be told to look again after the catalogue changes.
 */
#include "qlm/iso/QLMIsoObjectTile.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "qlm/data/StaffingLibrary.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "runtime/io/DateText.h"
#include "support/FreshState.h"

namespace qlm::iso {
namespace {

using tarnwick::iso::IsoTileLibrary;

class QLMIsoObjectTileTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        auto& lib = IsoTileLibrary::instance();
        lib.addTypeInfo(std::make_shared<tarnwick::iso::IsoTypeInfo>("object", "TERRAIN_SWF"));
        add("barn", {"building"});
        add("cobbles", {"path"});
        add("tower", {"beacon"}, 5);
    }
    // Every object costs 10 gold, takes 60 seconds to build and covers 2 x 3 cells; tests vary the
    // subgroup and the number of friends.
    static void add(const std::string& id, std::vector<std::string> groups, int friends = 0) {
        IsoTileLibrary::instance().addTileInfo(std::make_shared<QLMIsoObjectTileInfo>(
            "object", id, id, "", 1, 10, false, 5, 1, 60, 2, 3, std::move(groups), friends));
    }
    static std::shared_ptr<tarnwick::iso::IsoTileInfo> info(const std::string& id) {
        return IsoTileLibrary::instance().getTileInfo(id);
    }
    // The document is destroyed on return, so the tile must have copied whatever it needs from the
    // node.
    static std::shared_ptr<QLMIsoObjectTile> parsed(const std::string& xml) {
        pugi::xml_document doc;
        doc.load_string(xml.c_str());
        return QLMIsoObjectTile::parse(doc.first_child());
    }
    // Joins the attributes in document order, each followed by a space. Expected texts therefore
    // end in a space, and they also catch a wrong order or an attribute that should have been left
    // out.
    static std::string written(const QLMIsoObjectTile& tile) {
        pugi::xml_document doc;
        auto e = QLMIsoObjectTile::toXml(tile, doc);
        std::string out;
        for (auto a : e.attributes()) out += std::string(a.name()) + "=" + a.value() + " ";
        return out;
    }
};

TEST_F(QLMIsoObjectTileTest, XmlRoundTripsFlipAndCreationTime) {
    double created = *rt::DateText::parse("Mon Mar 3 09:05:07 GMT+0000 2014");
    struct Case {
        const char* name;
        std::string id;
        bool flipped;
        std::optional<rt::Date> time;
        std::string xml;
    } cases[] = {
        {"plain", "barn", false, std::nullopt, "x=4 z=7 id=barn "},
        {"flipped with a date", "barn", true, rt::Date{created},
         "x=4 z=7 id=barn flipped=true timeCreated=Mon Mar 3 09:05:07 GMT+0000 2014 "},
        {"a path is never flipped", "cobbles", true, std::nullopt, "x=4 z=7 id=cobbles "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The path is built with the flip set, yet the tile itself must drop it: the comparison of
        // flipped() below holds because neither the tile nor its reread copy is flipped.
        QLMIsoObjectTile tile(4, 7, info(c.id), c.flipped, c.time);
        std::string xml = written(tile);
        EXPECT_EQ(xml, c.xml);
        // A second document is needed, as the one used by written() is already gone.
        pugi::xml_document doc;
        QLMIsoObjectTile::toXml(tile, doc);
        auto back = QLMIsoObjectTile::parse(doc.first_child());
        EXPECT_EQ(back->flipped(), tile.flipped());
        EXPECT_EQ(back->timeCreated, tile.timeCreated);
        EXPECT_FALSE(back->inBuildState) << "a parsed tile is finished";
    }
}

TEST_F(QLMIsoObjectTileTest, ReadingFlipsOnlyForATrueValueButNeverForPathsAndRefusesBadInput) {
    const struct {
        const char* attribute;
        bool flipped;
    } rows[] = {{R"(flipped="true")", true}, {R"(flipped="1")", true}, {R"(flipped="false")", false},
                {R"(flipped="0")", false},   {R"(flipped="")", false}, {"", false}};
    for (const auto& row : rows) {
        // Both "true" and "1" flip the object, while "0", an empty value and a missing attribute
        // do not, so the mere presence of the attribute is not enough.
        SCOPED_TRACE(row.attribute);
        std::string barn = std::string(R"(<IsoTile x="1" z="2" id="barn" )") + row.attribute + "/>";
        EXPECT_EQ(parsed(barn)->flipped(), row.flipped);
    }
    EXPECT_FALSE(parsed(R"(<IsoTile x="1" z="2" id="cobbles" flipped="true"/>)")->flipped());
    EXPECT_FALSE(parsed(R"(<IsoTile x="1" z="2" id="barn"/>)")->timeCreated.has_value());
    // An absent date is fine and stays empty, but an unreadable one is refused and not treated as
    // absent.
    EXPECT_THROW(parsed(R"(<IsoTile x="1" z="2" id="barn" timeCreated="yesterday"/>)"),
                 std::invalid_argument);
    try {
        // The full message is compared, since it has to name the id that could not be found.
        parsed(R"(<IsoTile x="1" z="2" id="windmill"/>)");
        FAIL() << "an unknown id was read";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "[IsoTileLibrary : Error] Tile info not found for id: windmill");
    }
}

TEST_F(QLMIsoObjectTileTest, StaffingStateFollowsTheCataloguesRecord) {
    // Created before any record exists, so the tile starts without a requirement and relies on the
    // friend count of its description.
    QLMIsoObjectTile bare(0, 0, info("tower"));
    EXPECT_FALSE(bare.staffingRequirement.has_value()) << "no record in the catalogue";
    EXPECT_EQ(bare.friendsRequired(), 5);
    EXPECT_TRUE(bare.inFriendsRequiredState()) << "without a record every position is open";

    persist::StaffingRequirement record;
    record.id = 9;
    record.isoTile = persist::RemoteIsoTile{};
    record.isoTile->item = persist::RemoteItem{};
    // This id links the record to the tower; the record's own id plays no part in the checks.
    record.isoTile->item->internalId = "tower";
    // Five bought positions equal the five friends required, so none stays open.
    for (int i = 0; i < 5; ++i) record.boughtStaff.push_back(persist::BoughtStaff{});
    data::StaffingLibrary::instance().addRequirement(record);
    // Adding a record to the library does not reach tiles that already exist; this call makes the
    // tile fetch it.
    bare.updateStaffingRequirement();
    ASSERT_TRUE(bare.staffingRequirement.has_value());
    EXPECT_EQ(bare.positionsFilled(), 5);
    EXPECT_FALSE(bare.inFriendsRequiredState()) << "every position bought";

    // The barn needs no friends, so it is in neither state even without a record.
    QLMIsoObjectTile barn(0, 0, info("barn"));
    EXPECT_FALSE(barn.inFriendsRequiredState());
    EXPECT_FALSE(barn.inStaffingState());
}

TEST_F(QLMIsoObjectTileTest, CloneKeepsConstructionAndSharesTheCountdown) {
    // The last argument says that the object is not finished, which puts the tile into its build
    // state; the copy must take this over along with the flip and the creation time.
    QLMIsoObjectTile tile(3, 3, info("barn"), true, rt::Date{5000}, false);
    auto copy = std::dynamic_pointer_cast<QLMIsoObjectTile>(tile.clone());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->inBuildState);
    EXPECT_TRUE(copy->flipped());
    EXPECT_EQ(copy->timeCreated, rt::Date{5000});
    EXPECT_EQ(copy->buildTimer, tile.buildTimer);
}

}  // namespace
}  // namespace qlm::iso

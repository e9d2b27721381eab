/*
 * Pins the rules of the tile world model without drawing anything: which cells a footprint covers,
 * which land is owned, how layers take, replace and drop tiles, how borders follow the ground, and
 * what the XML keeps. The fixture registers the base types and four objects in the shared tile
 * library, and the cases build small worlds from them. x grows to the east and z to the south, and
 * a tile's own cell is the south-east corner of its footprint, so ranges count back from it. The
 * expansion size is a static of IsoWorld and has to be set before land that relies on it is added.
 */
#include "com/tarnwick/iso/IsoWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "com/tarnwick/iso/IsoPlacementRule.h"
#include "com/tarnwick/iso/IsoTestCatalogue.h"
#include "support/FreshState.h"

namespace {

using namespace tarnwick::iso;
using Cells = std::set<std::pair<int, int>>;

class IsoWorldTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        qlmtest::iso::addBaseTypes();
        // Width comes before depth: the house takes 3 cells along x and 2 along z. The kind words
        // matter as well, since flair leaves its cell free for building while the lamp's
        // decoration kind takes it.
        house = qlmtest::iso::addObject("house", 3, 2, {"building"});
        hut = qlmtest::iso::addObject("hut", 2, 2, {"building"});
        flair = qlmtest::iso::addObject("daisy", 1, 1, {"flair"});
        lamp = qlmtest::iso::addObject("lamp", 1, 1, {"decoration"});
    }
    // Asks the tile about the 11 by 11 cells around its anchor. A footprint reaching more than 5
    // cells from the anchor would come back cut short, so larger test objects need a wider scan.
    static Cells covered(const IsoTile& t) {
        Cells out;
        for (int x = t.x() - 5; x <= t.x() + 5; ++x)
            for (int z = t.z() - 5; z <= t.z() + 5; ++z)
                if (t.isOnCoordinate(x, z)) out.insert({x, z});
        return out;
    }
    // Both ends are included: rect(8, 10, 9, 10) gives 3 times 2, so six cells.
    static Cells rect(int x0, int x1, int z0, int z1) {
        Cells out;
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) out.insert({x, z});
        return out;
    }
    // The document dies when this returns, so the world handed back must not depend on its nodes.
    // A text that does not parse marks the test as failed but does not stop it.
    static std::shared_ptr<IsoWorld> parse(const char* text) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(text)) << "the test's XML does not parse";
        return IsoWorld::parse(doc.document_element());
    }
    std::shared_ptr<IsoTileInfo> house, hut, flair, lamp;
};

// The 3 by 2 house at (10, 10) covers x from 10 - 3 + 1 = 8 to 10 and z from 9 to 10. Flipping
// swaps the two sizes and leaves the anchor in place, which gives x 9 to 10 and z 8 to 10. Neither
// way does the footprint pass the anchor to the east or south.
TEST_F(IsoWorldTest, FootprintStandsBehindItsAnchorAndSwapsWhenFlipped) {
    IsoTile t(10, 10, house);
    EXPECT_EQ(covered(t), rect(8, 10, 9, 10));
    t.setFlipped(true);
    EXPECT_EQ(covered(t), rect(9, 10, 8, 10));
    EXPECT_FALSE(t.isOnCoordinate(11, 10));
    EXPECT_FALSE(t.isOnCoordinate(10, 11));
}

// The corner given is the last owned cell on both axes. With size 4 and corner (8, 4) the block
// starts at x 8 - 4 + 1 = 5 and z 4 - 4 + 1 = 1.
TEST_F(IsoWorldTest, ExpansionOwnsTheBlockBehindItsCorner) {
    struct Row {
        int size;
        IsoCell corner;
        Cells owned;
    } rows[] = {{4, {8, 4}, rect(5, 8, 1, 4)}, {3, {6, 3}, rect(4, 6, 1, 3)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        IsoWorld::EXPANSION_SIZE = row.size;
        IsoWorld w(20, 20);
        w.addExpansion(row.corner);
        // The scan has 15 times 11, so 165 cells, and for size 4 exactly 165 - 16 = 149 of them
        // must be unowned. Together with the loop below, which finds each cell of the block owned,
        // this fixes the owned area cell by cell.
        EXPECT_EQ(rect(-2, 12, -2, 8).size() - row.owned.size(), [&] {
            size_t n = 0;
            for (auto [x, z] : rect(-2, 12, -2, 8)) n += !w.isOwned(x, z);
            return n;
        }()) << "cells outside the block are owned";
        for (auto [x, z] : row.owned) EXPECT_TRUE(w.isOwned(x, z)) << x << "," << z;
    }
    // The plot brings its own size of 7, which wins over the static still standing at 3: 13 - 7 +
    // 1 = 7 and 6 - 7 + 1 = 0. Ownership is not held to the world's 4 by 4 cells.
    IsoWorld w(4, 4);
    EXPECT_FALSE(w.isOwned(-1, -1));
    w.addExpansion({13, 6}, 7);  // a plot of the local server: x 7 .. 13, z 0 .. 6
    EXPECT_TRUE(w.isOwned(7, 0));
    EXPECT_TRUE(w.isOwned(13, 6));
    EXPECT_FALSE(w.isOwned(6, 0));
}

// The 2 by 2 hut anchored at (6, 6) covers 5 to 6 on both axes, so (5, 5) is blocked although no
// tile has its anchor there, and (7, 6) lies just past it.
TEST_F(IsoWorldTest, FlairNeverBlocksButANeighboursBuildingDoes) {
    IsoWorld w(20, 20);
    w.addTile(std::make_shared<IsoTile>(3, 3, flair));
    w.addTile(std::make_shared<IsoTile>(6, 6, hut));
    EXPECT_FALSE(w.hasObjectAt(3, 3));
    EXPECT_TRUE(w.hasObjectAt(5, 5));
    EXPECT_FALSE(w.hasObjectAt(7, 6));
}

// A missing, empty or "false" attribute all mean unflipped. Both tile classes read the same
// element, so the rule has to hold in each parser.
TEST_F(IsoWorldTest, OnlyATrueFlippedAttributeFlipsAndItIsWrittenOnlyWhenFlipped) {
    const struct {
        const char* attribute;
        bool flipped;
    } rows[] = {
        {R"(flipped="true")", true}, {R"(flipped="false")", false}, {R"(flipped="")", false}, {"", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.attribute);
        pugi::xml_document doc;
        doc.load_string((std::string(R"(<IsoTile x="2" z="3" id="lamp" )") + row.attribute + "/>").c_str());
        auto t = IsoTile::parse(doc.document_element());
        auto terrain = IsoTerrainTile::parse(doc.document_element());
        EXPECT_EQ(t->flipped(), row.flipped);
        EXPECT_EQ(terrain->flipped(), row.flipped);
        EXPECT_EQ(t->x(), 2);
        EXPECT_EQ(t->z(), 3);
    }
    // An unflipped tile writes no attribute at all, which works because the parser takes its
    // absence as false.
    for (bool flipped : {false, true}) {
        pugi::xml_document out;
        IsoTile::toXml(IsoTile(1, 1, lamp, flipped), out);
        EXPECT_EQ(out.child("IsoTile").attribute("flipped").empty(), !flipped);
        EXPECT_EQ(IsoTile::parse(out.child("IsoTile"))->flipped(), flipped) << "what is written reads back";
    }
    EXPECT_EQ(CoordinateKey::createKey(3, -1), "3_-1");
}

// A new world has five layers, and the one named "border" is the only one missing from the XML.
// The order of the others is the order they are written in.
TEST_F(IsoWorldTest, WrittenWorldLeavesOutTheBorderLayer) {
    IsoWorld w(5, 6);
    pugi::xml_document doc;
    auto e = IsoWorld::toXml(w, doc);
    std::vector<std::string> ids;
    for (auto l : e.children("IsoLayer")) ids.push_back(l.attribute("id").as_string());
    EXPECT_EQ(ids, (std::vector<std::string>{"terrain", "topBorder", "object", "overlay"}));
    EXPECT_EQ(e.attribute("depth").as_int(), 6);
}

// A parsed terrain or object layer takes the place of the built-in one, so its position in the
// list stays. Another id is added at the end even when a layer of that id exists, and an unknown
// element such as Other is passed over.
TEST_F(IsoWorldTest, ParsedLayersReplaceTerrainAndObjectsAndAppendTheRest) {
    auto w = parse(R"(<IsoWorld width="4" depth="4">
        <IsoLayer id="terrain"><IsoTile x="0" z="0" id="Gray"/></IsoLayer>
        <Other/>
        <IsoLayer id="object"><IsoTile x="1" z="1" id="lamp"/></IsoLayer>
        <IsoLayer id="overlay"><IsoTile x="2" z="2" id="lamp"/></IsoLayer></IsoWorld>)");
    std::vector<std::string> ids;
    for (auto& l : w->layers()) ids.push_back(l->typeId());
    EXPECT_EQ(ids,
              (std::vector<std::string>{"terrain", "border", "topBorder", "object", "overlay", "overlay"}));
    // Lookup by id answers the first match, here the empty built-in overlay. The parsed tile sits
    // in the second overlay, which is reached by its index 5.
    EXPECT_TRUE(w->getLayer("overlay")->tiles().empty());
    EXPECT_EQ(w->layers()[5]->tiles().size(), 1u);
    // The element is named IsoTile in each layer, so it is the terrain layer's id that decides
    // that its tiles become IsoTerrainTile.
    EXPECT_NE(dynamic_cast<IsoTerrainTile*>(w->getLayer("terrain")->tiles()[0].get()), nullptr);
}

TEST_F(IsoWorldTest, RoundTripsThroughItsXml) {
    IsoWorld w(8, 9);
    w.addTile(std::make_shared<IsoTerrainTile>(0, 0, IsoTileLibrary::instance().getTileInfo("Gray")));
    w.addTile(std::make_shared<IsoTile>(4, 4, house, true));
    w.addTile(std::make_shared<IsoTile>(6, 1, lamp));
    pugi::xml_document doc;
    IsoWorld::toXml(w, doc);
    auto back = IsoWorld::parse(doc.document_element());
    // Flattens a world into one line per tile, in layer and tile order, for example "object 4_4
    // house flipped". Comparing the lists therefore catches a changed order as well as a lost or
    // altered tile.
    auto tiles = [](const IsoWorld& world) {
        std::vector<std::string> out;
        for (const auto& layer : world.layers())
            for (const auto& t : layer->tiles())
                out.push_back(layer->typeId() + " " + CoordinateKey::createKey(t->x(), t->z()) + " " +
                              t->info()->tileId() + (t->flipped() ? " flipped" : ""));
        return out;
    };
    EXPECT_EQ(tiles(*back), tiles(w));
    EXPECT_EQ(back->width(), 8);
    EXPECT_EQ(back->depth(), 9);
    EXPECT_TRUE(back->getLayer("object")->getTileByCoords(4, 4)->flipped());
}

// The hut at (6, 6) covers (5, 5) too. Ground laid at (5, 5) leaves it standing, because the
// removal looks for an object by its anchor and not by its footprint.
TEST_F(IsoWorldTest, NonPlaceableTerrainRemovesTheObjectAtItsAnchorOnly) {
    IsoWorld w(20, 20);
    w.addTile(std::make_shared<IsoTile>(6, 6, hut));
    auto gray = IsoTileLibrary::instance().getTileInfo("Gray");
    w.addTile(std::make_shared<IsoTerrainTile>(5, 5, gray));
    EXPECT_EQ(w.getLayer("object")->tiles().size(), 1u) << "a cell the object only covers keeps it";
    w.addTile(std::make_shared<IsoTerrainTile>(6, 6, gray));
    EXPECT_TRUE(w.getLayer("object")->tiles().empty());
}

// The new tile takes over index 0 of the old one instead of going to the end, so the count stays
// at 2. The hut also covers (0, 0) to (1, 1), yet what counts as taken here is the anchor cell.
TEST_F(IsoWorldTest, AddingAtATakenCellReplacesInPlace) {
    IsoWorld w(20, 20);
    w.addTile(std::make_shared<IsoTile>(1, 1, lamp));
    w.addTile(std::make_shared<IsoTile>(2, 1, lamp));
    auto again = std::make_shared<IsoTile>(1, 1, hut);
    w.addTile(again);
    EXPECT_EQ(w.getLayer("object")->tiles().size(), 2u);
    EXPECT_EQ(w.getLayer("object")->tiles()[0], again);
    EXPECT_EQ(w.getLayer("object")->getTileByCoords(1, 1), again);
    // Grass belongs to none of the five layers a world starts with, so adding it creates a sixth,
    // "decor", at the end.
    w.addTile(std::make_shared<IsoTile>(0, 0, IsoTileLibrary::instance().getTileInfo("Grass")));
    EXPECT_EQ(w.layers().size(), 6u);
    EXPECT_EQ(w.layers().back()->typeId(), "decor");
    // Removal goes by the tile object itself: an equal hut at the same cell that was never added
    // is refused with an exception.
    EXPECT_THROW(w.getLayer("object")->removeTile(IsoTile(1, 1, hut)), std::invalid_argument);
}

// The engine used to empty the fourth layer, the objects, when it rebuilt the borders.
TEST_F(IsoWorldTest, TerrainBordersLeaveTheObjectsAlone) {
    IsoWorld w(3, 3);
    auto gray = IsoTileLibrary::instance().getTileInfo("Gray");
    for (int x = 0; x < 3; ++x)
        for (int z = 0; z < 3; ++z) {
            auto t = std::make_shared<IsoTerrainTile>(x, z, gray);
            t->setPlacement(x == 1 && z == 1);
            // The tile goes straight into the layer, past the object removal that
            // IsoWorld::addTile does for non-placeable ground.
            w.getLayer("terrain")->addTile(t);
        }
    w.addTile(std::make_shared<IsoTile>(1, 1, lamp));
    w.addTerrainBorders({"GrassBorder"});
    EXPECT_EQ(w.getLayer("object")->tiles().size(), 1u);
    auto* back = dynamic_cast<IsoBorderTile*>(w.getLayer("border")->getTileByCoords(1, 1).get());
    auto* front = dynamic_cast<IsoBorderTile*>(w.getLayer("topBorder")->getTileByCoords(1, 1).get());
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    // The flags stand for the four sides: slot 0 is north, slot 3 west, and slots 1 and 2 are east
    // and south. The back tile carries north and west, the front tile the other two, and here all
    // four neighbours are non-placeable.
    EXPECT_EQ(back->borders(), (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(front->borders(), (std::vector<bool>{false, true, true, false}));
}

// A side gets a border where placeable ground meets a neighbour that is not placeable. If neither
// side of a layer's pair needs one, that layer gets no tile at all instead of one with four false
// flags.
TEST_F(IsoWorldTest, BordersFollowTheEdgesOfPlaceableGround) {
    auto gray = IsoTileLibrary::instance().getTileInfo("Gray");
    struct Row {
        const char* name;
        std::vector<std::pair<int, int>> placeable;
        std::vector<bool> back, front;  // empty: no tile at (1, 1)
    } rows[] = {
        {"north neighbour not placeable", {{1, 1}, {2, 1}, {1, 2}, {0, 1}}, {true, false, false, false}, {}},
        {"south and east not placeable", {{1, 1}, {1, 0}, {0, 1}}, {}, {false, true, true, false}},
        {"every neighbour placeable", {{1, 1}, {1, 0}, {0, 1}, {2, 1}, {1, 2}}, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        IsoWorld w(3, 3);
        for (int x = 0; x < 3; ++x)
            for (int z = 0; z < 3; ++z) {
                auto t = std::make_shared<IsoTerrainTile>(x, z, gray);
                // Marks the tile when its cell is in the row's list. Keeping the earlier value
                // lets one match survive the rest of the loop, and it relies on a new terrain tile
                // starting as non-placeable.
                for (auto p : row.placeable) t->setPlacement(t->placement() || p == std::pair{x, z});
                w.getLayer("terrain")->addTile(t);
            }
        w.addTerrainBorders({"GrassBorder"});
        // The cast gives null when there is no tile at (1, 1), which is what an empty flag list
        // asks for. ASSERT_NE leaves this lambda only, so the other layer and the later rows are
        // still examined.
        auto check = [](IsoLayer* layer, const std::vector<bool>& flags) {
            auto* b = dynamic_cast<IsoBorderTile*>(layer->getTileByCoords(1, 1).get());
            if (flags.empty()) {
                EXPECT_EQ(b, nullptr);
            } else {
                ASSERT_NE(b, nullptr);
                EXPECT_EQ(b->borders(), flags);
            }
        };
        check(w.getLayer("border"), row.back);
        check(w.getLayer("topBorder"), row.front);
    }
    // A placeable tile at the rim gets nothing on the rim side.
    IsoWorld rim(1, 1);
    auto t = std::make_shared<IsoTerrainTile>(0, 0, gray);
    t->setPlacement(true);
    rim.getLayer("terrain")->addTile(t);
    rim.addTerrainBorders({"GrassBorder"});
    EXPECT_TRUE(rim.getLayer("border")->tiles().empty());
    EXPECT_TRUE(rim.getLayer("topBorder")->tiles().empty());
}

// Size 3 at corner (5, 5) makes x and z 3 to 5 owned. The flair at (3, 3) does not count as an
// obstacle, the lamp at (5, 5) does.
TEST_F(IsoWorldTest, PlacementRuleJudgesOwnedFreeCells) {
    IsoWorld::EXPANSION_SIZE = 3;
    IsoWorld w(20, 20);
    w.addExpansion({5, 5});
    w.addTile(std::make_shared<IsoTile>(3, 3, flair));
    w.addTile(std::make_shared<IsoTile>(5, 5, lamp));
    // Footprints decide each row. The house at (4, 4) needs x 2 to 4, and column 2 is not owned;
    // flipped at (4, 5) it needs x 3 to 4 and z 3 to 5, which fits. The hut at (6, 5) both leaves
    // the land and covers the lamp, and Unowned is the verdict that wins.
    struct Row {
        const char* name;
        int x, z;
        std::shared_ptr<IsoTileInfo> info;
        bool flipped;
        IsoPlacementRule::Verdict verdict;
    } rows[] = {
        {"hut over flair", 4, 4, hut, false, IsoPlacementRule::Verdict::Valid},
        {"hut over the lamp", 5, 5, hut, false, IsoPlacementRule::Verdict::Taken},
        {"house reaching unowned land", 4, 4, house, false, IsoPlacementRule::Verdict::Unowned},
        {"flipped house over the lamp", 5, 5, house, true, IsoPlacementRule::Verdict::Taken},
        {"flipped house beside the lamp", 4, 5, house, true, IsoPlacementRule::Verdict::Valid},
        {"unflipped house beside the lamp", 4, 5, house, false, IsoPlacementRule::Verdict::Unowned},
        {"unowned and over a building", 6, 5, hut, false, IsoPlacementRule::Verdict::Unowned},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        IsoTile t(row.x, row.z, row.info, row.flipped);
        EXPECT_EQ(IsoPlacementRule::judge(w, t), row.verdict);
    }
    // Ground is exempt from the ownership rule: (40, 40) is unowned and even outside the 20 by 20
    // world, and still valid.
    IsoTile ground(40, 40, IsoTileLibrary::instance().getTileInfo("Gray"));
    EXPECT_TRUE(IsoPlacementRule::placementIsValid(w, ground));
}

}  // namespace

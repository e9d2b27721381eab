/*
 * Checks the scenery around a town: snow on land not owned, flair on owned blocks, the cells a
 * bought block clears, the frame of edge pieces and the scrolling ground. Layout functions take
 * their random source as an argument, so tests hand in a scripted one to steer each decision or a
 * seeded one to compare whole layouts. A block is named by its highest cell: with blocks of three,
 * (30, 30) stands for cells 28 to 30 both ways.
 */
#include "qlm/iso/TownScenery.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "com/tarnwick/iso/IsoTile.h"
#include "com/tarnwick/iso/IsoTileInfo.h"
#include "support/FreshState.h"

namespace {

using namespace qlm::iso;
using tarnwick::iso::IsoCell;
using tarnwick::iso::IsoObjectTileInfo;
using tarnwick::iso::IsoTile;
using tarnwick::iso::IsoWorld;

// Gives the draws it was handed, then 0.99.
class ScriptedRandom : public TownRandom {
public:
    // An exhausted script goes on with 0.99, which is too high to place snow, so a test needs to
    // script only the draws it cares about. taken counts those later draws too.
    explicit ScriptedRandom(std::deque<double> draws) : _draws(std::move(draws)) {}
    double real() override {
        ++taken;
        if (_draws.empty()) return 0.99;
        double r = _draws.front();
        _draws.pop_front();
        return r;
    }
    int taken = 0;

private:
    std::deque<double> _draws;
};

class TownSceneryTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        // A static of the world class, so it is set for every test. Blocks of three divide the 63
        // cells into 21 a side.
        IsoWorld::EXPANSION_SIZE = 3;
        world = std::make_shared<IsoWorld>(63, 63);
    }
    // x and z give the highest corner: a size of 3 at (30, 30) covers the whole block back to (28,
    // 28).
    void place(int x, int z, const std::string& id, const std::string& subgroup, int size = 1) {
        world->addTile(std::make_shared<IsoTile>(
            x, z, std::make_shared<IsoObjectTileInfo>("object", id, id, size, size, std::vector{subgroup})));
    }
    std::shared_ptr<IsoWorld> world;
};

TEST_F(TownSceneryTest, SnowStandsOnlyOnInnerCellsAwayFromOwnedLand) {
    world->addExpansion({32, 32});
    world->addExpansion({35, 32});
    SeededTownRandom random(4242);
    auto snow = TownScenery::layOutSnow(*world, 63, 63, random);
    // Keeps the loop from passing on an empty or sparse layout. There are 62 * 62 = 3844 inner
    // cells and about four in ten get snow, so 1000 leaves ample room.
    ASSERT_GT(snow.size(), 1000u);
    for (const auto& s : snow) {
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.z));
        EXPECT_GE(s.x, 1);
        EXPECT_LE(s.x, 62);
        EXPECT_GE(s.z, 1);
        EXPECT_LE(s.z, 62);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) EXPECT_FALSE(world->isOwned(s.x + dx, s.z + dz));
    }
}

TEST_F(TownSceneryTest, TheSameOwnerGetsTheSameSnowAndAnotherOwnerOther) {
    // a and b need the same seed but must be separate, since a source that has laid out one town
    // is already further along its sequence.
    SeededTownRandom a(1001), b(1001), c(1002);
    auto first = TownScenery::layOutSnow(*world, 63, 63, a);
    EXPECT_EQ(first, TownScenery::layOutSnow(*world, 63, 63, b));
    EXPECT_NE(first, TownScenery::layOutSnow(*world, 63, 63, c));
}

// One number settles both whether a cell gets snow and which object: below 0.4 it falls into a
// weight band, from 0.4 on the cell stays bare. The pairs 0.06 and 0.061, and 0.3999 and 0.4, sit
// on either side of a band's end. A size of 4 has inner cells 1 to 3 each way, hence nine draws.
TEST_F(TownSceneryTest, EveryCellDrawsOnceAndTheDrawPicksTheObjectByWeight) {
    // The first draw is the one of cell (1, 1); the other eight fail the chance.
    const struct {
        double draw;
        const char* object;
    } cases[] = {{0.0, "snowTree1"},       {0.06, "snowTree1"},     {0.061, "snowTree2"}, {0.31, "snowLog"},
                 {0.3878, "icicleMedium"}, {0.3999, "icicleLarge"}, {0.4, nullptr},       {0.41, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        ScriptedRandom random({c.draw});
        auto snow = TownScenery::layOutSnow(*world, 4, 4, random);
        EXPECT_EQ(random.taken, 9);
        if (c.object) {
            // Stops the test before snow[0] is read from an empty list.
            ASSERT_EQ(snow.size(), 1u);
            EXPECT_EQ(snow[0], (SceneryPlacement{1, 1, c.object}));
        } else {
            EXPECT_TRUE(snow.empty());
        }
    }
}

// 4, 5 and 6 share the centre 5, and 30 belongs to 29. The lowest values differ: -1, 0 and 1 come
// back unchanged, so 1 does not give 2.
TEST_F(TownSceneryTest, FlairCentresAreTheMiddleOfEachRunOfThree) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2},   {3, 2},  {4, 5},
                                         {5, 5}, {6, 5}, {30, 29}, {-1, -1}};
    for (auto [c, centre] : cases) {
        SCOPED_TRACE(c);
        EXPECT_EQ(TownScenery::flairCentre(c), centre);
    }
}

TEST_F(TownSceneryTest, AnUnownedBlockDrawsNothingForFlair) {
    ScriptedRandom random({0.1, 0.1, 0.1});
    EXPECT_FALSE(TownScenery::offerFlair(*world, {30, 30}, random));
    // Land not owned must use up no draws, or it would shift the numbers for whatever is drawn
    // next.
    EXPECT_EQ(random.taken, 0);
}

TEST_F(TownSceneryTest, FlairGoesOnAFreeOwnedCellOfTheBlock) {
    world->addExpansion({30, 30});
    // Yes; the first candidate; the third flair.
    ScriptedRandom random({0.5, 0.0, 0.25});
    auto flair = TownScenery::offerFlair(*world, {30, 30}, random);
    ASSERT_TRUE(flair);
    EXPECT_EQ(*flair, (SceneryPlacement{28, 28, "leafPile1"}));
    // The first draw alone decides whether there is flair: 0.5 was a yes, 0.75 is a no.
    ScriptedRandom no({0.75});
    EXPECT_FALSE(TownScenery::offerFlair(*world, {30, 30}, no));
}

// Two of the block's nine cells are taken, which leaves seven. The second draw aims at the middle
// of each seventh, so rounding cannot tip it into a neighbour, and the seven tries must reach
// seven different cells. offerFlair only proposes a placement, so the world stays the same between
// tries.
TEST_F(TownSceneryTest, ACellThatAnchorsFlairOrAnyObjectIsNotFreeForNewFlair) {
    world->addExpansion({30, 30});
    place(30, 30, "bushPink", "flair");
    place(29, 29, "statue", "decoration");
    std::set<std::pair<int, int>> seen;
    for (int k = 0; k < 7; ++k) {
        ScriptedRandom random({0.0, (k + 0.5) / 7.0, 0.0});
        auto flair = TownScenery::offerFlair(*world, {30, 30}, random);
        ASSERT_TRUE(flair);
        seen.insert({flair->x, flair->z});
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_FALSE(seen.count({30, 30}));
    EXPECT_FALSE(seen.count({29, 29}));
}

TEST_F(TownSceneryTest, ABlockWithNoFreeCellPlacesNoFlair) {
    world->addExpansion({30, 30});
    // Covers all nine cells, so even a yes on the first draw finds no candidate.
    place(30, 30, "barn", "building", 3);
    ScriptedRandom random({0.0, 0.0, 0.0});
    EXPECT_FALSE(TownScenery::offerFlair(*world, {30, 30}, random));
}

TEST_F(TownSceneryTest, ABoughtBlockClearsItsCellsAndARingOfOne) {
    auto cells = TownScenery::clearedCells({30, 30});
    // The block's 3 by 3 cells and the ring make 5 by 5. With the loop below finding 25 different
    // cells, the count also rules out duplicates and strays.
    EXPECT_EQ(cells.size(), 25u);
    std::set<std::pair<int, int>> set;
    for (auto c : cells) set.insert({c.x, c.z});
    for (int x = 27; x <= 31; ++x)
        for (int z = 27; z <= 31; ++z) EXPECT_TRUE(set.count({x, z})) << x << "," << z;
    // A leading generic subgroup lets the object be cleared, but generic behind decoration does
    // not, and an object with no subgroup stays.
    EXPECT_TRUE(TownScenery::clearedBySnowMelt({"generic", "tree"}));
    EXPECT_FALSE(TownScenery::clearedBySnowMelt({"decoration", "generic"}));
    EXPECT_FALSE(TownScenery::clearedBySnowMelt({}));
}

TEST_F(TownSceneryTest, TheEdgeOfTheWorldFramesTheTown) {
    auto pieces = EdgeOfWorld::pieces(63, 63);
    // Guards the fixed indexes below. The order is part of the check: four corners, then column by
    // column the fillers followed by the side piece.
    ASSERT_GE(pieces.size(), 9u);
    EXPECT_EQ(pieces[0], (EdgePiece{"EdgeOfWorldN", 0, 0}));
    EXPECT_EQ(pieces[1], (EdgePiece{"EdgeOfWorldS", 66, 66}));
    EXPECT_EQ(pieces[2], (EdgePiece{"EdgeOfWorldW", 66, 0}));
    EXPECT_EQ(pieces[3], (EdgePiece{"EdgeOfWorldE", 0, 66}));
    EXPECT_EQ(pieces[4], (EdgePiece{"EdgeOfWorld", 3, -3}));
    EXPECT_EQ(pieces[5], (EdgePiece{"EdgeOfWorldNE", 3, 0}));
    EXPECT_EQ(pieces[6], (EdgePiece{"EdgeOfWorld", 6, -6}));
    EXPECT_EQ(pieces[7], (EdgePiece{"EdgeOfWorld", 6, -3}));
    EXPECT_EQ(pieces[8], (EdgePiece{"EdgeOfWorldNE", 6, 0}));
    std::map<std::string, int> counts;
    for (const auto& p : pieces) ++counts[p.texture];
    // One side piece for each block of three along 63 cells. At a = 33 there are 11 fillers, b up
    // to 33; at a = 36 only 10, as b stops at 30.
    for (const char* side : {"EdgeOfWorldNE", "EdgeOfWorldNW", "EdgeOfWorldSW", "EdgeOfWorldSE"})
        EXPECT_EQ(counts[side], 21) << side;
    // Per side: 1 + 2 + ... + 11 + 10 + ... + 1 fillers where a + b <= 66.
    EXPECT_EQ(counts["EdgeOfWorld"], 4 * 121);

    // With tiles of 100 by 50, x moves 50 for each unit of a - b and y moves 25 for each unit of a
    // + b, from (-190, -145) at the origin. For (66, 0) that is -190 + 3300 = 3110 and -145 + 1650
    // = 1505.
    const struct {
        EdgePiece piece;
        double x, y;
    } positions[] = {{{"EdgeOfWorldN", 0, 0}, -190, -145},
                     {{"EdgeOfWorldS", 66, 66}, -190, 3155},
                     {{"EdgeOfWorldW", 66, 0}, 3110, 1505},
                     {{"EdgeOfWorld", 3, -3}, 110, -145}};
    for (const auto& p : positions) {
        SCOPED_TRACE(p.piece.texture + " " + std::to_string(p.piece.a) + "," + std::to_string(p.piece.b));
        auto at = EdgeOfWorld::position(p.piece, 100, 50);
        EXPECT_DOUBLE_EQ(at.x, p.x);
        EXPECT_DOUBLE_EQ(at.y, p.y);
    }
}

// The values count repeats of the 256-pixel texture. A 1024 by 768 view spans 4 by 3 at zoom 1 and
// 8 by 6 at zoom 0.5. The offset is the negated camera position over 256 times the zoom, so x =
// 128 at zoom 2 gives -0.25.
TEST_F(TownSceneryTest, TheGroundFollowsTheCameraAndScalesWithTheZoom) {
    const struct {
        double x, y, zoom;
        BackgroundUVs uv;
    } cases[] = {{0, 0, 1, {0, 0, 4, 3}},
                 {-256, -128, 1, {1, 0.5, 4, 3}},
                 {-256, -128, 0.5, {2, 1, 8, 6}},
                 {128, 64, 2, {-0.25, -0.125, 2, 1.5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " at " + std::to_string(c.zoom));
        auto uv = BackgroundUVs::of(c.x, c.y, c.zoom, 1024, 768, 256, 256);
        EXPECT_DOUBLE_EQ(uv.left, c.uv.left);
        EXPECT_DOUBLE_EQ(uv.top, c.uv.top);
        EXPECT_DOUBLE_EQ(uv.across, c.uv.across);
        EXPECT_DOUBLE_EQ(uv.down, c.uv.down);
    }
}

}  // namespace

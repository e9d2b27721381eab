/*
 * Covers how road pieces choose their picture from the roads on their four sides. A piece is
 * placed in a shown world, then a PathHelper on its view sets its frame and those of its
 * neighbours. Pieces join only with the same kinds, so the fixture registers a magical road and a
 * bridge beside the plain one. The number of frames in the art counts too, which is why one road
 * has 15 and not 16.
 */
#include "com/tarnwick/iso/PathHelper.h"

#include <gtest/gtest.h>

#include "com/tarnwick/iso/IsoEngineFixture.h"

namespace {

using namespace tarnwick::iso;

class PathHelperTest : public qlmtest::iso::IsoEngineFixture {
protected:
    void SetUp() override {
        IsoEngineFixture::SetUp();
        qlmtest::iso::AtlasBuilder art;
        art.frames("shortRoad", 15).frames("magicRoad", 16).frames("bridge", 16);
        serve("roads", art.build());
        shortRoad = qlmtest::iso::addObject("shortRoad", 1, 1, {"path"});
        magicRoad = qlmtest::iso::addObject("magicRoad", 1, 1, {"path", "magical"});
        bridge = qlmtest::iso::addObject("bridge", 1, 1, {"path", "interpath"});
        show(makeWorld(12, 12));
    }
    // Places a piece and joins it as the engine does after a placement.
    std::shared_ptr<IsoTileView> lay(const std::shared_ptr<IsoTileInfo>& info, int x, int z) {
        place(info, x, z);
        auto v = objects().getTileViewByCoords(x, z);
        PathHelper(v, objects()).updatePathStates();
        return v;
    }
    int frameAt(int x, int z) { return objects().getTileViewByCoords(x, z)->currentFrame(); }
    std::shared_ptr<IsoTileInfo> shortRoad, magicRoad, bridge;
};

// The names do not all point the same way. A single neighbour to the south (4) gives END_N, the
// northern end of a road, while a single neighbour to the east (2) gives END_E, named after the
// side it joins.
TEST_F(PathHelperTest, EveryNeighbourSetPicksItsFrame) {
    // Sides N, E, S, W as bits 1, 2, 4, 8.
    struct Row {
        int sides;
        int frame;
    } rows[] = {
        {15, IsoPathStates::CROSS},       {11, IsoPathStates::T_N},    {14, IsoPathStates::T_S},
        {7, IsoPathStates::T_E},          {13, IsoPathStates::T_W},    {5, IsoPathStates::STRAIGHT_NS},
        {10, IsoPathStates::STRAIGHT_WE}, {3, IsoPathStates::TURN_NE}, {9, IsoPathStates::TURN_NW},
        {12, IsoPathStates::TURN_SW},     {6, IsoPathStates::TURN_SE}, {4, IsoPathStates::END_N},
        {1, IsoPathStates::END_S},        {2, IsoPathStates::END_E},   {8, IsoPathStates::END_W},
        {0, IsoPathStates::STAND_ALONE},
    };
    // The index matches the bit: side 0 is north at z - 1, side 1 east at x + 1, side 2 south at z
    // + 1 and side 3 west at x - 1. Row 5 is 1 + 4, so pieces at (5, 4) and (5, 6).
    const int dx[4] = {0, 1, 0, -1}, dz[4] = {-1, 0, 1, 0};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sides);
        // A new world for each row clears the pieces of the row before, which would otherwise add
        // sides.
        show(makeWorld(12, 12));
        for (int side = 0; side < 4; ++side)
            if (row.sides & (1 << side)) place(road, 5 + dx[side], 5 + dz[side]);
        lay(road, 5, 5);
        EXPECT_EQ(frameAt(5, 5), row.frame);
    }
}

// Art with 15 frames has no picture for a piece standing alone, so the cross is shown in its
// place.
TEST_F(PathHelperTest, LonePieceStandsAloneOrCrossesOnShortArt) {
    lay(road, 3, 3);
    EXPECT_EQ(frameAt(3, 3), IsoPathStates::STAND_ALONE);
    lay(shortRoad, 8, 8);
    EXPECT_EQ(frameAt(8, 8), IsoPathStates::CROSS);
}

// Laying the second piece also changes the first, which had been set to STAND_ALONE when it had no
// neighbour.
TEST_F(PathHelperTest, PairsJoinAlongXAndAlongZ) {
    lay(road, 5, 5);
    lay(road, 6, 5);
    EXPECT_EQ(frameAt(5, 5), IsoPathStates::END_E);
    EXPECT_EQ(frameAt(6, 5), IsoPathStates::END_W);
    lay(road, 2, 2);
    lay(road, 2, 3);
    EXPECT_EQ(frameAt(2, 2), IsoPathStates::END_N);
    EXPECT_EQ(frameAt(2, 3), IsoPathStates::END_S);
}

TEST_F(PathHelperTest, MiddleOfThreeJoinsBothEndsAndItsRemovalLeavesThemAlone) {
    lay(road, 4, 5);
    lay(road, 6, 5);
    auto middle = lay(road, 5, 5);
    EXPECT_EQ(frameAt(5, 5), IsoPathStates::STRAIGHT_WE);
    EXPECT_EQ(frameAt(4, 5), IsoPathStates::END_E);
    EXPECT_EQ(frameAt(6, 5), IsoPathStates::END_W);
    // The order matters: the piece has to be gone from the model and the layer before its
    // neighbours are worked out again, or they would still find it. The pointer in middle keeps
    // the removed view alive, so its cell can still be asked.
    PathHelper helper(middle, objects());
    world->removeTile(*middle->model());
    objects().removeTileView(*middle);
    helper.updateNeighboringPathStates(middle);
    EXPECT_EQ(frameAt(4, 5), IsoPathStates::STAND_ALONE);
    EXPECT_EQ(frameAt(6, 5), IsoPathStates::STAND_ALONE);
}

TEST_F(PathHelperTest, DifferentKindsOfRoadDoNotJoin) {
    lay(road, 5, 5);
    lay(magicRoad, 6, 5);
    EXPECT_EQ(frameAt(5, 5), IsoPathStates::STAND_ALONE);
    EXPECT_EQ(frameAt(6, 5), IsoPathStates::STAND_ALONE);
}

// The bridge is placed without joining and given a frame by hand, so a change by either its
// neighbour's update or its own would show.
TEST_F(PathHelperTest, InterpathKeepsItsFrame) {
    place(bridge, 5, 5);
    auto b = objects().getTileViewByCoords(5, 5);
    b->setCurrentFrame(IsoPathStates::T_E);
    lay(road, 6, 5);
    PathHelper(b, objects()).updatePathStates();
    EXPECT_EQ(b->currentFrame(), IsoPathStates::T_E);
    EXPECT_EQ(frameAt(6, 5), IsoPathStates::STAND_ALONE) << "a road joins a bridge only of the same kinds";
}

}  // namespace

/*
 * Checks how saved town records turn into objects of an isometric world, and how an owner's id
 * becomes a 32-bit seed. The fixture registers a small tile catalogue in the shared library,
 * record() builds the saved records, and the tests read the results back from the returned tiles,
 * the world's object layer and the trace. The catalogue must be filled before addRecords runs,
 * since ids are looked up there.
 */
#include "qlm/iso/TownWorldBuilder.h"

#include <gtest/gtest.h>

#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "support/FreshState.h"

namespace qlm::iso {
namespace {

using tarnwick::iso::IsoTileLibrary;
using tarnwick::iso::IsoWorld;

class TownWorldBuilderTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        auto& lib = IsoTileLibrary::instance();
        lib.addTypeInfo(std::make_shared<tarnwick::iso::IsoTypeInfo>("object", "TERRAIN_SWF"));
        // "Expansion" is registered like the others, so its absence from the world comes from a
        // rule about that id and not from a failed lookup. "windmill" is left out on purpose to
        // give the unknown id.
        for (const char* id : {"barn", "Expansion", "bench"})
            lib.addTileInfo(std::make_shared<QLMIsoObjectTileInfo>(
                "object", id, id, "", 1, 10, false, 5, 1, 60, 2, 2, std::vector<std::string>{"building"}));
    }
    static persist::UserTownTile record(const std::string& id, int x, int z, bool completed,
                                        bool flipped = false) {
        persist::UserTownTile t;
        t.x = x;
        t.z = z;
        t.flipped = flipped;
        t.createdDate = rt::Date{1000};
        // A record without completedDate is what later yields inBuildState.
        if (completed) t.completedDate = rt::Date{2000};
        persist::RemoteItem item;
        item.internalId = id;
        t.isoTile = persist::RemoteIsoTile{};
        t.isoTile->item = item;
        return t;
    }
};

TEST_F(TownWorldBuilderTest, RecordsBecomeObjectsButExpansionsAndUnknownIdsDoNot) {
    IsoWorld world(63, 63);
    auto tiles = TownWorldBuilder::addRecords(
        world, {record("barn", 10, 10, true, true), record("Expansion", 30, 30, true),
                record("windmill", 12, 12, true), record("bench", 20, 20, false)});
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->info()->tileId(), "barn");
    EXPECT_TRUE(tiles[0]->flipped());
    EXPECT_FALSE(tiles[0]->inBuildState);
    EXPECT_EQ(tiles[0]->timeCreated, rt::Date{1000});
    EXPECT_EQ(tiles[1]->info()->tileId(), "bench");
    EXPECT_TRUE(tiles[1]->inBuildState) << "no finish date: still being built";
    auto* objects = world.getLayer(tarnwick::iso::IsoTileTypes::OBJECT);
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->tiles().size(), 2u);
    EXPECT_EQ(objects->getTileByCoords(30, 30), nullptr);
    EXPECT_EQ(objects->getTileByCoords(12, 12), nullptr);
    EXPECT_TRUE(
        tracedLine("[QLMStageIsoCanvas : Warning] Skipped town tile with unknown id 'windmill' at (12,12)."));
}

TEST_F(TownWorldBuilderTest, SeedsAreTheOwnersIdWrappedToThirtyTwoBits) {
    // Fractions are cut toward zero, then the value wraps modulo 2^32: 100000000000 - 23 *
    // 4294967296 = 1215752192. The lowest int32 is written as -2147483647 - 1 because 2147483648
    // does not fit an int.
    const struct {
        double id;
        int32_t seed;
    } cases[] = {{0, 0},
                 {1234.9, 1234},
                 {-7.5, -7},
                 {2147483648.0, -2147483647 - 1},
                 {4294967297.0, 1},
                 {100000000000.0, 1215752192}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(TownWorldBuilder::seedOf(c.id), c.seed);
    }
}

}  // namespace
}  // namespace qlm::iso

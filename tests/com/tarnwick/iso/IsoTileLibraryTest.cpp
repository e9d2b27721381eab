/*
 * Checks how the tile library registers and finds tile infos. Each test starts from the base
 * types, adds its own objects to the shared instance and then queries by id, subgroup or property.
 * The order matters: a tile is accepted once its type is known, and a later tile takes over the
 * lookup of an id.
 */
#include "com/tarnwick/iso/IsoTileLibrary.h"

#include <gtest/gtest.h>

#include "com/tarnwick/iso/IsoTestCatalogue.h"
#include "support/FreshState.h"

namespace {

using namespace tarnwick::iso;

class IsoTileLibraryTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        qlmtest::iso::addBaseTypes();
    }
    IsoTileLibrary& lib() { return IsoTileLibrary::instance(); }
};

TEST_F(IsoTileLibraryTest, WidthsBelowOneBecomeOne) {
    for (int w : {0, -2}) {
        SCOPED_TRACE(w);
        IsoTileInfo info("object", "x", w, w);
        EXPECT_EQ(info.width(), 1);
        EXPECT_EQ(info.depth(), 1);
    }
}

// The list keeps both entries in order of adding, while the lookup by id gives the last one.
TEST_F(IsoTileLibraryTest, OneIdTwiceStandsTwiceAndTheLaterIsFound) {
    auto first = qlmtest::iso::addObject("bench", 1, 1);
    auto second = qlmtest::iso::addObject("bench", 2, 1);
    auto objects = lib().getObjects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0], first);
    EXPECT_EQ(objects[1], second);
    EXPECT_EQ(lib().getTileInfo("bench"), second);
}

// The bridge is in both subgroups, so excluding "interpath" drops it and leaves the path alone;
// without the exclusion both come back.
TEST_F(IsoTileLibraryTest, SubgroupWithExclusionLeavesOutObjectsOfBoth) {
    auto road = qlmtest::iso::addObject("DirtPath", 1, 1, {"path"});
    qlmtest::iso::addObject("Bridge", 1, 1, {"path", "interpath"});
    qlmtest::iso::addObject("oak", 1, 1, {"decoration"});
    auto paths = lib().getObjectSubgroup("path", {"interpath"});
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0], road);
    EXPECT_EQ(lib().getObjectSubgroup("path").size(), 2u);
}

TEST_F(IsoTileLibraryTest, IdsDifferingInCaseAreOtherIds) {
    qlmtest::iso::addObject("teapotHouse", 2, 2);
    EXPECT_FALSE(lib().hasTileInfo("TeapotHouse"));
    try {
        lib().getTileInfo("TeapotHouse");
        FAIL() << "an id differing in case must not be found";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "[IsoTileLibrary : Error] Tile info not found for id: TeapotHouse");
    }
}

TEST_F(IsoTileLibraryTest, UnknownTypesRaiseTheirErrors) {
    EXPECT_THROW(lib().getTileType("water"), std::out_of_range);
    try {
        lib().addTileInfo(std::make_shared<IsoTileInfo>("water", "Pond"));
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()),
                  "[IsoTileLibrary : Error] No type info specified for iso tile type: water");
    }
    // The refused tile must leave no trace: the type check comes before anything is stored.
    EXPECT_FALSE(lib().hasTileInfo("Pond"));
}

// An unknown id has a zero offset instead of raising an error. Properties are compared as text and
// as a whole, so the number 3 matches "3" and "Gray" doesn't match "DarkGray".
TEST_F(IsoTileLibraryTest, OffsetsAndPropertySearch) {
    EXPECT_EQ(lib().getTileOffset("nothing").x, 0);
    lib().addTileOffset("oak", 3, 4.5);
    EXPECT_EQ(lib().getTileOffset("oak").y, 4.5);
    qlmtest::iso::addObject("tall", 2, 3);
    auto found = lib().getInfoThatMatchesProperty("depth", "3");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->tileId(), "tall");
    EXPECT_EQ(lib().getInfoThatMatchesProperty("tileId", "Gray").size(), 1u);
}

}  // namespace

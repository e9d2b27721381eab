/*
 * Covers the lookup from a tile id to the atlas holding its art. The provider is a singleton that
 * builds its map from the static list of atlases when first asked and keeps it until dispose or
 * reload, so changing the list alone has no effect. The fixture's serve puts an atlas in that
 * list.
 */
#include "com/tarnwick/iso/TileAssetProvider.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "com/tarnwick/iso/IsoViewFixture.h"

namespace {

using tarnwick::iso::TileAssetProvider;

class TileAssetProviderTest : public qlmtest::iso::IsoViewFixture {
protected:
    TileAssetProvider& provider() { return TileAssetProvider::instance(); }
};

TEST_F(TileAssetProviderTest, KeysDropFrameNumbersAndWhatFollowsAnUnderscore) {
    serve("common", qlmtest::iso::AtlasBuilder()
                        .add("Grass0001", 4, 4)
                        .add("Grass0002", 4, 4)
                        .add("teapotHouse_SW_0001", 4, 4)
                        .add("Gray", 4, 4)
                        .add("Tree", 4, 4)
                        .build());
    // The request makes the provider build its map, so that there are keys to read. Sorting
    // afterwards puts capitals before small letters.
    provider().getAsset("Grass");
    auto keys = provider().keys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"Grass", "Gray", "Tree", "teapotHouse"}));
}

// Both names occur in both atlases, so the winner depends on the form of the name and on the order
// of serving.
TEST_F(TileAssetProviderTest, EarlierAtlasWinsPlainNamesLaterWinsUnderscoredOnes) {
    auto first = qlmtest::iso::AtlasBuilder().add("Grass0001", 4, 4).add("hut_SW_0001", 4, 4).build();
    auto second = qlmtest::iso::AtlasBuilder().add("Grass0001", 4, 4).add("hut_SW_0001", 4, 4).build();
    serve("a", first);
    serve("b", second);
    EXPECT_EQ(provider().getAsset("Grass"), first);
    EXPECT_EQ(provider().getAsset("hut"), second);
    EXPECT_EQ(provider().getAsset("hut", true), second) << "a flipped request gets the same atlas";
}

TEST_F(TileAssetProviderTest, UnknownIdsGetTheWindmillAtlasOrNone) {
    serve("a", qlmtest::iso::AtlasBuilder().add("Grass0001", 4, 4).build());
    EXPECT_EQ(provider().getAsset("nothing"), nullptr);
    auto windmill = qlmtest::iso::AtlasBuilder().add("Windmill0001", 4, 4).build();
    // The provider has already answered once by now, so serving an atlas must also reach a map
    // that is in use.
    serve("w", windmill);
    EXPECT_EQ(provider().getAsset("nothing"), windmill);
}

TEST_F(TileAssetProviderTest, DisposeRebuildsFromTheCurrentList) {
    serve("a", qlmtest::iso::AtlasBuilder().add("Grass0001", 4, 4).build());
    EXPECT_NE(provider().getAsset("Grass"), nullptr);
    TileAssetProvider::AtlasMaps = {};
    EXPECT_NE(provider().getAsset("Grass"), nullptr) << "the map stays until dispose";
    provider().dispose();
    EXPECT_EQ(provider().getAsset("Grass"), nullptr);
}

// The entry is replaced in the fixture's list without serve, so the reload itself has to notice
// it. Both ids must move to the new atlas, since the old texture is disposed and can no longer be
// drawn. The second reload finds the same atlas and must not dispose it.
TEST_F(TileAssetProviderTest, ReloadSwapsInPlaceAndDisposesTheOldAtlas) {
    auto old = qlmtest::iso::AtlasBuilder().add("Grass0001", 4, 4).add("Gray", 4, 4).build();
    serve("a", old);
    provider().getAsset("Grass");
    auto fresh = qlmtest::iso::AtlasBuilder().add("Grass0001", 4, 4).add("Gray", 4, 4).build();
    atlases["a"] = fresh;
    provider().reloadAtlasMap();
    EXPECT_EQ(provider().getAsset("Grass"), fresh);
    EXPECT_EQ(provider().getAsset("Gray"), fresh);
    EXPECT_TRUE(old->texture()->isDisposed());
    provider().reloadAtlasMap();
    EXPECT_FALSE(fresh->texture()->isDisposed()) << "an atlas that comes back unchanged stays in use";
}

}  // namespace

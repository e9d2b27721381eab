/*
 * Tests how an atlas is cut into named regions from XML and how sub-textures depend on the texture
 * they come from. A sub-texture gives its region in pixels of the root texture even when it is cut
 * from another sub-texture, and pixel lookup and disposal follow that root.
 */
#include "runtime/display/TextureAtlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rt {
namespace {

std::shared_ptr<Texture> atlasTexture() {
    return Texture::fromBitmap(Bitmap(128, 64, 0xFFFFFFFF));
}

// The entries are out of order and mix upper and lower case to exercise the sorting. The apple
// region ends at 100 + 28 = 128 and 32 + 32 = 64, exactly on the far edges of the texture, which
// is still allowed.
const char* const XML = R"(<?xml version="1.0"?>
<TextureAtlas imagePath="a.png">
  <SubTexture name="walk_2" x="0" y="0" width="10" height="10"/>
  <SubTexture name="Walk_1" x="10" y="0" width="10" height="10"/>
  <SubTexture name="walk_10" x="20" y="0" width="10" height="10"/>
  <SubTexture name="idle" x="30" y="5" width="20" height="12" frameX="-2" frameY="-3" frameWidth="24" frameHeight="18"/>
  <SubTexture name="apple" x="100" y="32" width="28" height="32"/>
</TextureAtlas>)";

TEST(TextureAtlas, RegionsAndFramesFromXml) {
    TextureAtlas atlas(atlasTexture(), XML);
    EXPECT_EQ(atlas.size(), 5);
    auto idle = atlas.getTexture("idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->region(), (Rect{30, 5, 20, 12}));
    ASSERT_TRUE(idle->frame().has_value());
    // The frame is relative to the region: it runs from -2 to 22 around the region's 0 to 20, so
    // the reported width is 24 and not 20.
    EXPECT_EQ(*idle->frame(), (Rect{-2, -3, 24, 18}));
    EXPECT_FLOAT_EQ(idle->width(), 24);
    EXPECT_EQ(idle->regionFractions(), (Rect{30.0f / 128, 5.0f / 64, 20.0f / 128, 12.0f / 64}));
    EXPECT_EQ(atlas.getTexture("missing"), nullptr);
    EXPECT_EQ(atlas.getTexture("apple")->parent(), atlas.texture());
}

TEST(TextureAtlas, NamesSortCaseInsensitivelyAndPrefixesKeepThatOrder) {
    TextureAtlas atlas(atlasTexture(), XML);
    // Names compare by character and not by number: walk_10 comes before walk_2 because '1' sorts
    // before '2'. Animation frames fetched by prefix therefore need padded numbers, such as
    // walk_02, to come out in playing order.
    EXPECT_EQ(atlas.getTextureNames(),
              (std::vector<std::string>{"apple", "idle", "Walk_1", "walk_10", "walk_2"}));
    EXPECT_EQ(atlas.getTextureNames("walk"), (std::vector<std::string>{"walk_10", "walk_2"}))
        << "the prefix is matched with case";
    auto walk = atlas.getTextures("walk_");
    ASSERT_EQ(walk.size(), 2u);
    EXPECT_EQ(walk[0], atlas.getTexture("walk_10"));
    // The names are equal when case is ignored, so case decides and upper case goes first.
    EXPECT_TRUE(TextureAtlas::nameLess("ABC", "abc")) << "ties broken the same way every time";
    EXPECT_FALSE(TextureAtlas::nameLess("abc", "ABC"));
}

TEST(TextureAtlas, BadXmlThrowsTaggedErrors) {
    const struct {
        const char* name;
        const char* xml;
    } rows[] = {
        {"Malformed", "<TextureAtlas><SubTexture name='a'"},
        {"WrongRoot", "<Atlas/>"},
        {"MissingNumber", "<TextureAtlas><SubTexture name='a' x='0' y='0' width='4'/></TextureAtlas>"},
        {"NotANumber",
         "<TextureAtlas><SubTexture name='a' x='zero' y='0' width='4' height='4'/></TextureAtlas>"},
        {"Negative", "<TextureAtlas><SubTexture name='a' x='-1' y='0' width='4' height='4'/></TextureAtlas>"},
        {"OutsideTexture",
         "<TextureAtlas><SubTexture name='a' x='120' y='0' width='20' height='4'/></TextureAtlas>"},
        {"NoName", "<TextureAtlas><SubTexture x='0' y='0' width='4' height='4'/></TextureAtlas>"},
        {"Duplicate",
         "<TextureAtlas><SubTexture name='a' x='0' y='0' width='4' height='4'/>"
         "<SubTexture name='a' x='0' y='0' width='4' height='4'/></TextureAtlas>"},
        {"DoctypeEntity",
         "<!DOCTYPE t [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><TextureAtlas><SubTexture name='&e;' x='0' "
         "y='0' "
         "width='4' height='4'/></TextureAtlas>"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        try {
            // For every row but the entity one the constructor must throw here; getting past it
            // fails the name check below.
            TextureAtlas atlas(atlasTexture(), r.xml);
            // An unknown entity is left unexpanded at worst; it must never read the file.
            EXPECT_STREQ(r.name, "DoctypeEntity");
            EXPECT_EQ(atlas.getTextureNames().size(), 1u);
            EXPECT_EQ(atlas.getTextureNames()[0].find("root:"), std::string::npos);
        } catch (const std::runtime_error& e) {
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for the prefix.
            EXPECT_EQ(std::string(e.what()).rfind("[TextureAtlas] ", 0), 0u) << e.what();
        }
    }
}

TEST(Texture, SubTexturesChainRegionsAndPixelLookupUsesKeptCopy) {
    Bitmap b(8, 8, 0x00000000);
    b.setPixel(5, 6, 0xFF112233);
    auto root = Texture::fromBitmap(b, {.keepBitmap = true});
    auto mid = Texture::fromTexture(root, {4, 4, 4, 4});
    auto leaf = Texture::fromTexture(mid, {1, 2, 2, 2});
    // Offsets add up along the chain: mid starts at (4, 4) and leaf at (1, 2) within it, which
    // gives (5, 6), the one coloured pixel.
    EXPECT_EQ(leaf->region(), (Rect{5, 6, 2, 2}));
    EXPECT_EQ(&leaf->root(), root.get());
    EXPECT_EQ(leaf->getPixel(0, 0), 0xFF112233u);
    EXPECT_EQ(leaf->getPixel(1, 0), 0u);
    EXPECT_EQ(leaf->getPixel(5, 5), 0u) << "outside the region";
    auto noCopy = Texture::fromBitmap(b);
    EXPECT_EQ(noCopy->bitmap(), nullptr);
    EXPECT_EQ(noCopy->getPixel(5, 6), 0u);
    EXPECT_THROW(Texture::fromTexture(mid, {2, 2, 4, 4}), std::invalid_argument);
    // Sub-textures follow the state of their root: disposing it ends leaf as well, and a new
    // bitmap on the root revives leaf without cutting it again.
    root->dispose();
    EXPECT_TRUE(leaf->isDisposed());
    EXPECT_EQ(leaf->getPixel(0, 0), 0u);
    EXPECT_THROW(leaf->setBitmap(Bitmap(1, 1)), std::logic_error);
    root->setBitmap(b);
    EXPECT_FALSE(leaf->isDisposed());
    EXPECT_EQ(leaf->getPixel(0, 0), 0xFF112233u);
}

TEST(Texture, RegionFromFractionsOfTheParent) {
    auto root = Texture::fromBitmap(Bitmap(200, 100));
    auto half = Texture::fromTexture(root, {100, 0, 100, 100});
    auto quarter = Texture::fromFractions(half, {0.5f, 0.25f, 0.5f, 0.5f});
    // The half starts at x = 100 and is 100 wide, so the region starts at 100 + 0.5 * 100 = 150.
    // The fractions read back refer to the root: 150 / 200 = 0.75.
    EXPECT_EQ(quarter->region(), (Rect{150, 25, 50, 50}));
    EXPECT_EQ(quarter->regionFractions(), (Rect{0.75f, 0.25f, 0.25f, 0.5f}));
    EXPECT_THROW(Texture::fromFractions(half, {0.5f, 0, 0.6f, 1}), std::invalid_argument);
}

TEST(Texture, ScaleTurnsPixelsIntoPoints) {
    auto root = Texture::fromBitmap(Bitmap(64, 32), {.scale = 2});
    EXPECT_FLOAT_EQ(root->width(), 32);
    // The region is given in pixels and the scale is inherited from the root, so a height of 10
    // pixels reads as 10 / 2 = 5 points.
    auto sub = Texture::fromTexture(root, {0, 0, 20, 10});
    EXPECT_FLOAT_EQ(sub->height(), 5);
}

}  // namespace
}  // namespace rt

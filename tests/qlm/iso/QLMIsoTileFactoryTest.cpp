/*
 * Checks how catalogue XML becomes tile infos, and how the town's factory turns those into models,
 * XML, views and construction pictures. The factory wraps a plain one: it handles town objects
 * itself and passes ground tiles on. The fixture loads two small catalogues into the shared
 * library before each test and stops the factory's clock at a fixed time, so creation times can be
 * compared exactly.
 */
#include "qlm/iso/QLMIsoTileFactory.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/iso/QLMIsoTileLoader.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextureAtlas.h"
#include "support/FreshState.h"

namespace qlm::iso {
namespace {

using tarnwick::iso::IsoTileLibrary;

// A whole catalogue with a default tile, while the objects below are a lone TileType node; the two
// go through different loader calls into the same library.
constexpr const char* TILES = R"(<IsoTiles defaultTile="Grass">
  <TileType id="terrain" source="TERRAIN_SWF"><IsoTile id="Grass"/></TileType>
</IsoTiles>)";
constexpr const char* OBJECTS = R"(<TileType id="object" source="OBJECTS_SWF">
  <IsoTile internalId="tower" subgroups="beacon" width="2" depth="2" level="1" friends="5"/>
  <IsoTile internalId="carousel" subgroups="attraction" level="1"/>
  <IsoTile internalId="bench" subgroups="decoration" level="1"/>
</TileType>)";

class QLMIsoTileFactoryTest : public qlmtest::FreshState {
protected:
    // Both documents die when this method returns, so the tile infos must own whatever they took
    // from the XML.
    void SetUp() override {
        FreshState::SetUp();
        pugi::xml_document tiles, objects;
        tiles.load_string(TILES);
        objects.load_string(OBJECTS);
        QLMIsoTileLoader::loadIsoTiles(tiles.document_element());
        QLMIsoTileLoader::loadTileTypeNode(objects.document_element());
        // The clock is shared by all factories, so the real one is kept here and put back in
        // TearDown().
        _wallClock = QLMIsoTileFactory::Now;
        QLMIsoTileFactory::Now = [] { return 777000.0; };
    }
    void TearDown() override {
        QLMIsoTileFactory::Now = _wallClock;
        FreshState::TearDown();
    }
    std::function<double()> _wallClock;
    static std::shared_ptr<tarnwick::iso::IsoTileInfo> info(const std::string& id) {
        return IsoTileLibrary::instance().getTileInfo(id);
    }
    // Constructed with the fixture, before SetUp() has loaded any tile, so it has to look tiles up
    // when asked and not at construction. The plain factory inside is the next in the chain.
    QLMIsoTileFactory factory{std::make_shared<tarnwick::iso::IsoTileFactory>()};
};

TEST_F(QLMIsoTileFactoryTest, TheLoaderFillsTheCatalogueWithTownObjectsAndTheDefault) {
    auto& lib = IsoTileLibrary::instance();
    EXPECT_EQ(lib.defaultTile()->tileId(), "Grass");
    EXPECT_NE(dynamic_cast<QLMIsoObjectTileInfo*>(lib.getTileInfo("tower").get()), nullptr);
    EXPECT_EQ(dynamic_cast<QLMIsoObjectTileInfo*>(lib.getTileInfo("Grass").get()), nullptr);
    // The reference form of the cast throws for the wrong kind of info, so a bad type cannot pass
    // as a null.
    EXPECT_EQ(dynamic_cast<QLMIsoObjectTileInfo&>(*lib.getTileInfo("tower")).friends(), 5);
}

// With a template, its creation time and its flip are both taken over, and a missing time stays
// missing instead of becoming now. Without one, beacons and attractions get the current time and
// the model is not flipped.
TEST_F(QLMIsoTileFactoryTest, NewModelsTakeCreationTimeOnlyForBeaconsAndAttractions) {
    // The time 123 differs from the clock's 777000, so a copied time cannot be mistaken for a
    // fresh one. The plain tile is of a kind without a creation time.
    QLMIsoObjectTile stamped(0, 0, info("tower"), true, rt::Date{123});
    QLMIsoObjectTile unstamped(0, 0, info("tower"), true);
    tarnwick::iso::IsoTile plain(0, 0, info("tower"), true);
    struct Case {
        const char* name;
        const char* id;
        const tarnwick::iso::IsoTile* templ;
        std::optional<rt::Date> created;
        bool flipped;
    } cases[] = {
        {"beacon, no template: now", "tower", nullptr, rt::Date{777000}, false},
        {"attraction, no template: now", "carousel", nullptr, rt::Date{777000}, false},
        {"beacon, template's time", "tower", &stamped, rt::Date{123}, true},
        {"beacon, template without time", "tower", &unstamped, std::nullopt, true},
        {"beacon, template of the plain kind", "tower", &plain, std::nullopt, true},
        {"decoration: never", "bench", nullptr, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto tile =
            std::dynamic_pointer_cast<QLMIsoObjectTile>(factory.makeTileModel(5, 6, info(c.id), c.templ));
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->timeCreated, c.created);
        EXPECT_EQ(tile->flipped(), c.flipped);
        EXPECT_FALSE(tile->inBuildState);
    }
    EXPECT_EQ(dynamic_cast<QLMIsoObjectTile*>(factory.makeTileModel(1, 1, info("Grass")).get()), nullptr)
        << "ground goes to the next factory";
}

TEST_F(QLMIsoTileFactoryTest, XmlOfObjectsRoundTripsThroughTheChain) {
    // The text form stops at whole seconds, so the round trip is exact only because this time has
    // no odd milliseconds.
    QLMIsoObjectTile tile(2, 3, info("bench"), false, rt::Date{1388534400000});
    // The document owns the element made from the tile, so it has to stay in scope until the tile
    // has been read back.
    pugi::xml_document doc;
    auto e = factory.getXmlFromTile(tile, doc);
    EXPECT_STREQ(e.attribute("timeCreated").as_string(), "Wed Jan 1 00:00:00 GMT+0000 2014");
    auto back = std::dynamic_pointer_cast<QLMIsoObjectTile>(factory.getTileFromXml("object", e));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->timeCreated, tile.timeCreated);
    pugi::xml_document ground;
    ground.load_string(R"(<IsoTile x="0" z="0" id="Grass"/>)");
    EXPECT_EQ(dynamic_cast<QLMIsoObjectTile*>(factory.getTileFromXml("terrain", ground.first_child()).get()),
              nullptr);
}

TEST_F(QLMIsoTileFactoryTest, ObjectViewsStandUnscaledAtTheirCellAndTheTouchFormKeepsTheStoreFlag) {
    auto& config = tarnwick::iso::IsoConfig::instance();
    pugi::xml_document settings;
    settings.load_string(R"(<settings><tilesize width="64" height="32"/></settings>)");
    config.loadConfig(settings.document_element());
    auto tile = factory.makeTileModel(5, 2, info("bench"));
    // Both extra arguments are put to the test: the scale of 2 must leave the object at 1, and the
    // store flag must have no effect in the plain factory.
    auto view = factory.makeTileViewFromModel(tile, 2.0, true);
    auto* object = dynamic_cast<QLMIsoObjectTileView*>(view.get());
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->inStore()) << "the plain factory never makes the store form";
    // Half a tile is 32 x 16, so cell (5, 2) lies at x = 3 * 32 = 96 and y = 7 * 16 = 112.
    EXPECT_FLOAT_EQ(view->x(), (5 - 2) * 32.0f);
    EXPECT_FLOAT_EQ(view->y(), (5 + 2) * 16.0f);
    EXPECT_FLOAT_EQ(view->scaleX(), 1.0f);
    MobileQLMIsoTileFactory touch(std::make_shared<tarnwick::iso::IsoTileFactory>());
    auto store = touch.makeTileViewFromModel(tile, 1.0, true);
    auto* mobile = dynamic_cast<MobileQLMIsoObjectTileView*>(store.get());
    ASSERT_NE(mobile, nullptr);
    EXPECT_TRUE(mobile->inStore());
}

TEST_F(QLMIsoTileFactoryTest, BuildAssetNameAndMirroringFollowTheFootprint) {
    auto atlas =
        std::make_shared<rt::TextureAtlas>(rt::Texture::fromBitmap(rt::Bitmap(64, 16, 0xFFFFFFFF)), R"(
<TextureAtlas imagePath="c.png">
  <SubTexture name="Const1x10001" x="0" y="0" width="8" height="8"/>
  <SubTexture name="Const1x10002" x="8" y="0" width="8" height="8"/>
  <SubTexture name="Const2x30001" x="16" y="0" width="8" height="8"/>
  <SubTexture name="Const3x30001" x="24" y="0" width="8" height="8"/>
  <SubTexture name="Const1x30001" x="32" y="0" width="8" height="8"/>
</TextureAtlas>)");
    // Hands out the same atlas whatever name is asked for. The source has to be set before
    // loadAtlasMap(), which fetches through it.
    tarnwick::iso::TileAssetProvider::setAtlasSource([atlas](const std::string&, bool) { return atlas; });
    tarnwick::iso::TileAssetProvider::instance().loadAtlasMap({"CONST"});
    // The smaller side comes first in the name and each side is capped at 3, so 5 x 5 uses
    // Const3x3 and 1 x 4 uses Const1x3. Art is mirrored when the object is wider than deep: 3 x 2
    // shows Const2x3 turned round.
    struct Case {
        int w, d;
        const char* name;
        bool mirrored;
    } cases[] = {{1, 1, "Const1x1", false}, {3, 2, "Const2x3", true},  {2, 3, "Const2x3", false},
                 {5, 5, "Const3x3", false}, {1, 4, "Const1x3", false}, {4, 1, "Const1x3", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.d));
        EXPECT_EQ(QLMIsoTileFactory::buildAssetName(c.w, c.d), c.name);
        auto movie = QLMIsoTileFactory::getBuildAsset(c.w, c.d);
        ASSERT_TRUE(movie);
        EXPECT_EQ(movie->scaleX() < 0, c.mirrored);
    }
    // Const1x1 is the one name with two numbered pictures in the atlas, and both must end up in
    // the clip.
    EXPECT_EQ(QLMIsoTileFactory::getBuildAsset(1, 1)->numFrames(), 2);
}

}  // namespace
}  // namespace qlm::iso

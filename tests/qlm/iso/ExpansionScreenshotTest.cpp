// Draws a town's owned plots with their snow edges and the highlight of a plot on offer, on the
// compiled sample art, and writes the picture into the build folder for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/iso/IsoTestCatalogue.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/iso/ExpansionController.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/model/UserManager.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Texture.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/io/ImageCodec.h"
#include "runtime/render/SdlRenderBackend.h"
#include "support/CompiledContent.h"
#include "support/FreshState.h"
#include "support/Screenshots.h"

namespace fs = std::filesystem;

namespace {

// Gives null when either the picture or its XML comes back empty, so the caller can fail with the
// atlas's id instead of handing empty data to the decoder.
std::shared_ptr<rt::TextureAtlas> compiledAtlas(const std::string& id) {
    std::string png = qlmtest::compiledFile("art/iso/" + id + ".png");
    std::string xml = qlmtest::compiledFile("art/iso/" + id + ".xml");
    if (png.empty() || xml.empty()) return nullptr;
    // The span only views the bytes of png, so that string has to stay alive until the decode has
    // run.
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size());
    return std::make_shared<rt::TextureAtlas>(rt::Texture::fromBitmap(rt::ImageCodec::decode(bytes)), xml);
}

class ExpansionScreenshot : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        // The skip comes after the base SetUp because gtest still runs TearDown for a skipped
        // test, and TearDown calls the base's counterpart.
        if (!qlmtest::compiledContentExists())
            GTEST_SKIP() << "the sample content is not compiled in this build folder";
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::conf::PellSettings::uiScale = 1;
        qlmtest::iso::loadShippedConfig();
        qlmtest::iso::addBaseTypes();
        for (const char* id :
             {"grassFull", "SnowNW", "SnowNE", "SnowSE", "SnowSW", "SnowN", "SnowN2", "SnowN3", "SnowS",
              "SnowS2", "SnowE", "SnowE2", "SnowW", "SnowW2", "SnowW3", "expand"}) {
            // An atlas that can't be built ends SetUp here, and gtest then leaves out the test
            // body, so the drawing never starts with part of the art.
            atlases[id] = compiledAtlas(id);
            ASSERT_NE(atlases[id], nullptr) << id;
            tarnwick::iso::TileAssetProvider::AtlasMaps.push_back(id);
        }
        // The source reads the fixture's own map and gives null for an id outside the list above.
        // It captures this, so it may be called only while the fixture lives.
        tarnwick::iso::TileAssetProvider::setAtlasSource([this](const std::string& id, bool) {
            auto it = atlases.find(id);
            return it == atlases.end() ? nullptr : it->second;
        });
        tarnwick::ui::UiLibraries::setLibrary("ISO_HUD", qlmtest::compiledLibrary("art/ui/IsoHud_atf.zip"));
        tarnwick::iso::IsoTileLibrary::instance().addTileInfo(
            std::make_shared<qlm::iso::QLMIsoObjectTileInfo>("object", "Expansion", "LAND", "", 1, 0, false,
                                                             0, 0, 0, 3, 3,
                                                             std::vector<std::string>{"generic"}));
        backend = rt::SdlRenderBackend::headless();
    }
    void TearDown() override {
        // The town is null when SetUp skipped or failed. Otherwise it is disposed while the stage
        // it was built on still has its children.
        if (town) town->dispose();
        town.reset();
        stage.removeChildren(0, -1, true);
        stage.releasePainter();
        FreshState::TearDown();
    }

    std::map<std::string, std::shared_ptr<rt::TextureAtlas>> atlases;
    // Declared before the town, so it is destroyed after it. The backdrop quad and the centring in
    // the test rely on this size.
    rt::Stage stage{1024, 768};
    std::shared_ptr<qlm::iso::QLMIsoEngine> town;
    std::unique_ptr<rt::SdlRenderBackend> backend;
};

}  // namespace

TEST_F(ExpansionScreenshot, OwnedPlotsWithTheirSnowAndAPlotOnOffer) {
    qlm::model::User user;
    // An L of owned land with a notch, so that edges, open corners and inner corners all show.
    for (auto [x, z] : {std::pair{30, 30}, {33, 30}, {36, 30}, {30, 33}, {30, 36}, {33, 36}}) {
        qlm::persist::UserTownTile t;
        t.x = x;
        t.z = z;
        user.expansionTiles.push_back(t);
    }
    qlm::model::UserManager::instance().setUser(user);
    auto container = std::make_shared<rt::Sprite>();
    // The backdrop goes in as the container's first child, before the engine gets the container,
    // so that what is added later is drawn over it.
    container->addChild(std::make_shared<rt::Quad>(1024, 768, 0x176668));
    stage.addChild(container);
    town = std::make_shared<qlm::iso::QLMIsoEngine>(container, stage);
    town->addWorld(std::make_shared<tarnwick::iso::IsoWorld>(63, 63));
    // Brings tile (33, 33), the notch between the owned plots, to the middle of the stage: 512 and
    // 384 are half of 1024 and 768. A tile at (100, 200) would move the world to (412, 184).
    rt::Point p = town->getTilePosition({33, 33});
    town->worldView()->setPosition(512 - p.x, 384 - p.y);
    town->expansionController()->handleMouseMove({32, 32});
    // Without the highlight the picture would lack the plot on offer, so the test stops before
    // writing it.
    ASSERT_TRUE(town->expansionController()->highlightShown());
    // Forty steps of 1/30 s let about 1.33 s of stage time pass before the picture is taken.
    for (int i = 0; i < 40; ++i) stage.advanceFrame(1.0 / 30, nullptr);
    // The size only shows that a picture of some substance was written; its look is left to the
    // person. A file that doesn't exist makes file_size throw, which fails the test too.
    EXPECT_GT(fs::file_size(qlmtest::writeScreenshot(stage, *backend, "town_expansion_offer", 0)), 1000u);
}

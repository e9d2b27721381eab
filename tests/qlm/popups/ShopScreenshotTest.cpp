// Draws the town shop (a tab with a sale panel and level-locked panels) and the satchel on the
// compiled sample content with the headless renderer and writes them as PNG files into the build
// folder, for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>

#include "com/tarnwick/ui/AnimText.h"
#include "qlm/data/SalesItemsLibrary.h"
#include "qlm/popups/InventoryPopup.h"
#include "qlm/popups/ShopContent.h"
#include "qlm/popups/ShopPopup.h"
#include "runtime/render/SdlRenderBackend.h"
#include "support/Screenshots.h"

namespace fs = std::filesystem;

namespace {

class ShopScreenshot : public qlmtest::ShopContent {
protected:
    void SetUp() override {
        ShopContent::SetUp();
        if (IsSkipped()) return;
        tarnwick::ui::AnimText::defaultFont = "PT Serif";
        qlm::ui::PlayerStats::setCurrent(&stats);
        pugi::xml_document strings;
        strings.load_file((fs::path(QLM_SOURCE_DIR) / "content/xml/en-us/strings.xml").c_str());
        tarnwick::utils::Localization::instance().loadXML(strings);
        // The names read through the real strings now.
        qlm::iso::QLMIsoTileLoader::loadTileTypeNode(contentXml("iso_objects.xml")->child("TileType"));
        backend = rt::SdlRenderBackend::headless();
        login(fixturePlayer(150, 1000, 20, 45));
    }
    fs::path shoot(const std::string& name) { return qlmtest::writeScreenshot(stage, *backend, name, 60); }

    qlmtest::FixedStats stats{20};
    std::unique_ptr<rt::SdlRenderBackend> backend;
};

}  // namespace

TEST_F(ShopScreenshot, TheShopWithASaleAndLockedPanelsAndTheSatchel) {
    qlm::data::SaleItem sale;
    sale.item.internalId = "dragonEgg";
    sale.saleCost = 12;
    qlm::data::SalesItemsLibrary::instance().setSalesItems({sale});
    auto shop = qlm::popups::ShopPopup::show(std::string("dragonEgg"), nullptr);
    seconds(0.5);
    ASSERT_EQ(shop->subgroup(), "magical");
    EXPECT_TRUE(shop->getAnimPanelForIso("dragonEgg")->onSale());
    EXPECT_GT(fs::file_size(shoot("shop_magical_sale_and_locked")), 1000u);
    shop->close();
    seconds(0.5);

    for (auto [id, type, value, n] :
         {std::tuple{"Energy10", "NGS", "10", 2}, std::tuple{"Energy2", "NGS", "2", 1},
          std::tuple{"magnifyingGlassHint", "HIN", "", 3}, std::tuple{"swapperHint", "HIN", "", 1},
          std::tuple{"Deed", "DED", "", 4}})
        own(id, n, type, value);
    qlm::popups::InventoryPopup::show();
    seconds(0.5);
    EXPECT_GT(fs::file_size(shoot("shop_satchel")), 1000u);
}

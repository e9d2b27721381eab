// Draws the store's lists on the compiled sample content with the headless renderer and writes
// them as PNG files into the build folder, for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/popups/BuyGoldPopup.h"
#include "qlm/popups/BuyRosePopup.h"
#include "qlm/popups/CantAffordPopup.h"
#include "qlm/popups/FirstTimeEnergyRefillPopup.h"
#include "qlm/popups/OutOfInkPopup.h"
#include "qlm/popups/PowerupSaleConfirmPopup.h"
#include "qlm/popups/SalesPackPopup.h"
#include "qlm/popups/SceneSaleConfirmPopup.h"
#include "qlm/popups/SkipBuildTimerPopup.h"
#include "qlm/popups/UpsellPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/render/SdlRenderBackend.h"
#include "support/CompiledContent.h"
#include "support/FreshState.h"
#include "support/Screenshots.h"

namespace fs = std::filesystem;

namespace {

// Sets up the stage, art, strings and catalogue itself instead of using the store's test fixture,
// because the pictures need the real texts rather than strings that show their parameters.
class StoreScreenshot : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        if (!qlmtest::compiledContentExists())
            GTEST_SKIP() << "the sample content is not compiled in this build folder";
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::ui::AnimText::defaultFont = "PT Serif";
        tarnwick::conf::PellSettings::uiScale = 1;
        // The popups read the player's stats through this pointer, so the object is a member that
        // lives as long as the test.
        qlm::ui::PlayerStats::setCurrent(&stats);
        for (auto [key, file] : {std::pair{"GENERIC_POPUP", "art/ui/GenericPopup_atf.zip"},
                                 std::pair{"GENERIC_UI", "art/ui/GenericUI_atf.zip"},
                                 std::pair{"SHOP_UI", "art/ui/ShopUI_atf.zip"},
                                 std::pair{"LINKED_LIBRARY", "art/ui/LinkedLibrary_atf.zip"}})
            tarnwick::ui::UiLibraries::setLibrary(key, qlmtest::compiledLibrary(file));
        // The strings go in first because the names in the catalogue are read through them; items
        // loaded earlier would be named by their keys.
        pugi::xml_document strings, items, packs;
        strings.load_file((fs::path(QLM_SOURCE_DIR) / "content/xml/en-us/strings.xml").c_str());
        tarnwick::utils::Localization::instance().loadXML(strings);
        items.load_file((fs::path(QLM_SOURCE_DIR) / "content/xml/items.xml").c_str());
        qlm::data::ItemLibrary::instance().loadItemXml(items);
        packs.load_file((fs::path(QLM_SOURCE_DIR) / "content/xml/packs.xml").c_str());
        qlm::data::ItemLibrary::instance().loadPackXml(packs);
        // Two offers are enough for the plain lists. A test that needs others sets its own before
        // it builds a popup.
        qlm::data::ItemLibrary::instance().setBuyableItems({{"premium165", 0.5, 999}, {"premium5", 0, 499}});
        layer = std::make_shared<rt::Sprite>();
        stage.addChild(layer);
        qlm::ui::QLMPopupManager::instance().init(layer);
        // One backend serves all pictures of a test, and every call of shoot() draws the same
        // stage through it.
        backend = rt::SdlRenderBackend::headless();
    }
    // The manager is disposed of while its layer is still on the stage. The painter is released
    // before the backend goes, as that member lives until the fixture is destroyed.
    void TearDown() override {
        qlm::ui::QLMPopupManager::instance().dispose();
        stage.removeChildren(0, -1, true);
        stage.releasePainter();
        FreshState::TearDown();
    }
    fs::path shoot(const std::string& name) { return qlmtest::writeScreenshot(stage, *backend, name, 60); }

    rt::Stage stage{1024, 768};
    qlmtest::FixedStats stats{3};
    std::shared_ptr<rt::Sprite> layer;
    std::unique_ptr<rt::SdlRenderBackend> backend;
};

}  // namespace

TEST_F(StoreScreenshot, RoseListAndGoldListUnderACantAffordPopup) {
    auto roses = std::make_shared<qlm::popups::BuyRosePopup>();
    // Checked before anything is drawn, so a list of the wrong length stops the test instead of
    // leaving a misleading picture.
    ASSERT_EQ(roses->panels().size(), 6u);
    qlm::ui::QLMPopupManager::instance().showPopup(roses);
    EXPECT_GT(fs::file_size(shoot("store_rose_list")), 1000u);
    qlm::ui::QLMPopupManager::instance().closeAllPopups();
    // Sixty frames of a sixtieth make one second, in which the closing popup can leave before the
    // next one is shown.
    for (int i = 0; i < 60; ++i) stage.advanceFrame(1.0 / 60, nullptr);

    auto gold = std::make_shared<qlm::popups::BuyGoldPopup>();
    qlm::ui::QLMPopupManager::instance().showPopup(gold);
    shoot("store_gold_list");
    // Added as an overlay and not shown as a popup of its own, so the gold list stays visible
    // beneath it in the next picture.
    gold->addOverlay(std::make_shared<qlm::popups::CantAffordPopup>("Gold heap", true, 4, 3));
    EXPECT_GT(fs::file_size(shoot("store_gold_list_cant_afford")), 1000u);
}

TEST_F(StoreScreenshot, TheInkPopupsAndTheRoseQuestions) {
    auto& manager = qlm::ui::QLMPopupManager::instance();
    // Clears the screen between two pictures. Without the second of stage time the popup being
    // closed could still show in the next one.
    auto next = [&] {
        manager.closeAllPopups();
        for (int i = 0; i < 60; ++i) stage.advanceFrame(1.0 / 60, nullptr);
    };
    manager.showPopup(std::make_shared<qlm::popups::OutOfInkPopup>(nullptr));
    EXPECT_GT(fs::file_size(shoot("store_out_of_ink")), 1000u);
    next();
    manager.showPopup(std::make_shared<qlm::popups::FirstTimeEnergyRefillPopup>());
    shoot("store_free_refill");
    next();
    auto* pack = qlm::data::ItemLibrary::instance().getItemByName("pack_swapper_5");
    // The popup takes the item by reference, so a missing catalogue entry has to end the test here
    // rather than be dereferenced below.
    ASSERT_NE(pack, nullptr);
    manager.showPopup(std::make_shared<qlm::popups::PowerupSaleConfirmPopup>(*pack));
    EXPECT_GT(fs::file_size(shoot("store_powerup_pack")), 1000u);
    next();
    // The scene, and the bakery further down, are filled in by hand with just the fields these
    // pictures need, so neither depends on an entry in the content.
    qlm::data::Scene lawn;
    lawn.internalID = "scncroquetlawn";
    lawn.display = "The Croquet Lawn";
    lawn.appealCost = 300;
    lawn.premiumCost = 15;
    manager.showPopup(std::make_shared<qlm::popups::SceneSaleConfirmPopup>(lawn));
    shoot("store_scene_unlock");
    next();
    qlm::data::TownObjectInfo bakery;
    bakery.id = "bakery";
    bakery.display = "Bakery";
    bakery.skipCost = 3;
    manager.showPopup(std::make_shared<qlm::popups::SkipBuildTimerPopup>(bakery));
    EXPECT_GT(fs::file_size(shoot("store_build_skip")), 1000u);
}

TEST_F(StoreScreenshot, TheUpsellOverTheRoseListAndTheDailySalePack) {
    // The pack, its "_upsell" counterpart and the daily sale are not among the offers made in
    // SetUp(), so they are set here, before the rose list is built.
    qlm::data::ItemLibrary::instance().setBuyableItems({{"premiumWithSunGemPack63", 0.5, 999},
                                                        {"premiumWithSunGemPack63_upsell", 0, 1999},
                                                        {"DailySaleExplorer", 0, 499}});
    auto roses = std::make_shared<qlm::popups::BuyRosePopup>();
    qlm::ui::QLMPopupManager::instance().showPopup(roses);
    // Taken before the overlay goes on, so the same list can be compared with and without the
    // upsell over it.
    shoot("store_rose_list_page");
    auto* pack = qlm::data::ItemLibrary::instance().getItemByName("premiumWithSunGemPack63");
    ASSERT_NE(pack, nullptr);
    roses->addOverlay(std::make_shared<qlm::popups::UpsellPopup>(*pack));
    EXPECT_GT(fs::file_size(shoot("store_upsell")), 1000u);
    // Closing all popups takes the rose list away together with its overlay, and the second that
    // follows leaves the stage free for the sale popup.
    qlm::ui::QLMPopupManager::instance().closeAllPopups();
    for (int i = 0; i < 60; ++i) stage.advanceFrame(1.0 / 60, nullptr);

    auto* sale = qlm::data::ItemLibrary::instance().getItemByName("DailySaleExplorer");
    ASSERT_NE(sale, nullptr);
    qlm::ui::QLMPopupManager::instance().showPopup(std::make_shared<qlm::popups::SalesPackPopup>(*sale));
    EXPECT_GT(fs::file_size(shoot("store_daily_sale")), 1000u);
}

// Draws a few screens of the toolkit on the compiled sample content with the headless renderer
// and writes them as PNG files into the build folder, for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/ui/AnimPanelList.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/PlayerStats.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/display/Image.h"
#include "runtime/io/ImageCodec.h"
#include "runtime/render/SdlRenderBackend.h"
#include "support/CompiledContent.h"
#include "support/FreshState.h"
#include "support/Screenshots.h"

namespace fs = std::filesystem;

namespace {

using qlmtest::FixedStats;

// Sets up the stage, the three compiled libraries and the popup manager as the screens need them.
// The player stats are passed as a pointer to a member, so they are valid only as long as the
// fixture.
class ScreensScreenshot : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        // Skipping here leaves SetUp and the test body is not run, but TearDown still is. It
        // therefore has to cope with an empty stage and a backend that was never created.
        if (!qlmtest::compiledContentExists())
            GTEST_SKIP() << "the sample content is not compiled in this build folder";
        tarnwick::ui::StageContext::setStage(&stage);
        // The font and the scale are static settings; fixing both here keeps the pictures from
        // depending on what was set before.
        tarnwick::ui::AnimText::defaultFont = "PT Serif";
        tarnwick::conf::PellSettings::uiScale = 1;
        qlm::ui::PlayerStats::setCurrent(&stats);
        tarnwick::ui::UiLibraries::setLibrary("GENERIC_POPUP",
                                              qlmtest::compiledLibrary("art/ui/GenericPopup_atf.zip"));
        tarnwick::ui::UiLibraries::setLibrary("GENERIC_UI",
                                              qlmtest::compiledLibrary("art/ui/GenericUI_atf.zip"));
        tarnwick::ui::UiLibraries::setLibrary("LINKED_LIBRARY",
                                              qlmtest::compiledLibrary("art/ui/LinkedLibrary_atf.zip"));
        layer = std::make_shared<rt::Sprite>();
        stage.addChild(layer);
        qlm::ui::QLMPopupManager::instance().init(layer);
        backend = rt::SdlRenderBackend::headless();
    }
    void TearDown() override {
        // Must come before the members are destroyed: the backend is declared last and so goes
        // first, and by then the stage should have released its children and painter.
        stage.removeChildren(0, -1, true);
        stage.releasePainter();
        FreshState::TearDown();
    }

    fs::path shoot(const std::string& name) { return qlmtest::writeScreenshot(stage, *backend, name); }

    rt::Stage stage{1024, 768};
    FixedStats stats;
    std::shared_ptr<rt::Sprite> layer;
    std::unique_ptr<rt::SdlRenderBackend> backend;
};

}  // namespace

// Takes two pictures in one test, first a popup with a price over a tint with the top bar, then a
// scrolled list of numbered panels. The assertions cover little more than the files being written;
// the look is left to a person.
TEST_F(ScreensScreenshot, SmallPopupWithARosePriceTopBarAndPanelList) {
    auto popup = std::make_shared<qlm::ui::GenericSmallPopup>(
        "Unlock the scene?", "Spend roses to open it now.", "OK", "25", "Roses", 3);
    popup->background = std::string(qlm::ui::QLMPopupManager::TINT);
    popup->topbarId = std::string(qlm::ui::QLMPopupManager::MAP_TOP);
    qlm::ui::QLMPopupManager::instance().showPopup(popup);
    auto file = shoot("small_popup_and_top_bar");
    // Just a lower limit that catches an empty or broken file. It says nothing about what the
    // picture shows.
    EXPECT_GT(fs::file_size(file), 1000u);
    // Stops the test before the next line would read through a null strip.
    ASSERT_NE(qlm::ui::QLMPopupManager::instance().currentTopBar(), nullptr);
    EXPECT_EQ(qlm::ui::QLMPopupManager::instance().currentTopBar()->currencyTxt->text(), "12,345");

    // Clears away the popup and then everything on the stage, the layer included, so that the
    // second picture holds the list alone.
    qlm::ui::QLMPopupManager::instance().dispose();
    stage.removeChildren(0, -1, true);
    auto frame = std::make_shared<rt::Sprite>();
    frame->setPosition(200, 200);
    stage.addChild(frame);
    tarnwick::ui::AnimPanelList list(frame, 2, 4);
    auto lib = tarnwick::ui::UiLibraries::library("GENERIC_UI");
    // Thirteen cells are more than the 2 times 4 = 8 that the list is created with, so there is
    // something to scroll to.
    for (int i = 0; i < 13; ++i) {
        auto cell = std::make_shared<rt::Sprite>();
        auto plate = lib->createImage("CurrencyPlate");
        // The pivot in the middle puts the plate's centre on the cell's origin. The label gets the
        // same size and pivot below, so the two lie exactly on each other and the number is
        // centred on the plate.
        plate->setPivotX(plate->width() / 2);
        plate->setPivotY(plate->height() / 2);
        cell->addChild(plate);
        // Numbered from 1 to 13, so the picture shows which cells are in view and in what order.
        auto label = tarnwick::ui::AnimText::create(nullptr, std::to_string(i + 1),
                                                    {.size = 28, .color = 0xFFFFFF, .bold = true});
        label->setSize(plate->width(), plate->height());
        label->setPivotX(plate->width() / 2);
        label->setPivotY(plate->height() / 2);
        label->setHAlign(rt::HAlign::Center);
        label->setVAlign(rt::VAlign::Center);
        cell->addChild(label);
        list.addPanel(std::make_shared<tarnwick::core::AnimMovieWrapper>(cell));
    }
    // Called once after the last panel has been added and before the list is scrolled and drawn.
    list.refreshMask();
    list.scrollRightOrDown(2);
    auto listFile = shoot("panel_list");
    EXPECT_GT(fs::file_size(listFile), 1000u);
    list.dispose();
}

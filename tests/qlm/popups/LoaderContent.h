// Fixture of the popups drawn from the loader library: the compiled sample content's loader
// library registered under its key, the compiled English strings, the popup layer on a stage, and
// a screenshot writer (the pictures are written for a person to look at, never compared).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/io/ImageCodec.h"
#include "runtime/render/SdlRenderBackend.h"
#include "support/CompiledContent.h"
#include "support/FreshState.h"
#include "support/TouchDriver.h"

namespace qlmtest {

class LoaderContent : public FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        // GoogleTest still calls TearDown after a skip in SetUp, so the teardown steps have to
        // cope with a stage that has no layer and a manager that was not initialised here.
        if (!compiledContentExists())
            GTEST_SKIP() << "the sample content is not compiled in this build folder";
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::ui::AnimText::defaultFont = "PT Serif";
        tarnwick::conf::PellSettings::uiScale = 1;
        loader = compiledLibrary("art/ui/LoadingScreen_atf.zip");
        tarnwick::ui::UiLibraries::setLibrary(std::string(qlm::ui::QLMPopupManager::LOADER_LIBRARY), loader);
        pugi::xml_document strings;
        strings.load_string(compiledFile("xml/en-us/strings.xml").c_str());
        tarnwick::utils::Localization::instance().loadXML(strings);
        layer = std::make_shared<rt::Sprite>();
        stage.addChild(layer);
        qlm::ui::QLMPopupManager::instance().init(layer);
    }
    void TearDown() override {
        // The manager is disposed while its layer is still on the stage; the children go next.
        qlm::ui::QLMPopupManager::instance().dispose();
        stage.removeChildren(0, -1, true);
        stage.releasePainter();
        FreshState::TearDown();
    }

    std::string l10n(const char* key) { return tarnwick::utils::Localization::instance().getString(key); }
    void seconds(double s) {
        // Adding 0.5 rounds to the nearest step: 0.29 * 100 is just under 29 in doubles and would
        // be cut to 28 frames without it.
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) stage.advanceFrame(0.01, nullptr);
    }
    // A press on a button, as its click event.
    static void click(qlm::ui::QLMButton& button) {
        // Sends the event directly, so neither the button's position nor anything covering it
        // matters.
        button.dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
    }
    void shoot(const std::string& name) {
        // The renderer is made on the first picture, so tests that take none do without it.
        if (!backend) backend = rt::SdlRenderBackend::headless();
        // This moves the test's clock on by half a second, which counts towards any timing checked
        // afterwards.
        seconds(0.5);
        stage.render(*backend);
        auto png = rt::ImageCodec::encodePng(backend->readPixels());
        auto dir = std::filesystem::path(QLM_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    rt::Stage stage{1024, 768};
    // Bound to the stage, so it must stay declared after it: members are built in order of
    // declaration.
    rt::test::TouchDriver touch{stage};
    std::shared_ptr<rt::anim::Library> loader;
    std::shared_ptr<rt::Sprite> layer;
    // Destroyed before the stage, as members go in reverse order; TearDown has released the
    // stage's painter by then.
    std::unique_ptr<rt::SdlRenderBackend> backend;
};

}  // namespace qlmtest

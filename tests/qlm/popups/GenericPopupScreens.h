// Fixture of the popups drawn from the generic popup library over the player model: the model
// fixture with its link started, the compiled generic popup library and English strings, and the
// popup layer on a stage.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "support/CompiledContent.h"
#include "support/ModelFixture.h"
#include "support/TouchDriver.h"

namespace qlmtest {

class GenericPopupScreens : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        if (!compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::conf::PellSettings::uiScale = 1;
        tarnwick::ui::UiLibraries::setLibrary("GENERIC_POPUP",
                                              compiledLibrary("art/ui/GenericPopup_atf.zip"));
        pugi::xml_document strings;
        strings.load_string(compiledFile("xml/en-us/strings.xml").c_str());
        tarnwick::utils::Localization::instance().loadXML(strings);
        layer = std::make_shared<rt::Sprite>();
        stage.addChild(layer);
        qlm::ui::QLMPopupManager::instance().init(layer);
        startLink();
    }
    void TearDown() override {
        qlm::ui::QLMPopupManager::instance().dispose();
        stage.removeChildren(0, -1, true);
        ModelFixture::TearDown();
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) stage.advanceFrame(0.01, nullptr);
    }
    static void click(qlm::ui::QLMButton& b) {
        b.dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
    }

    rt::Stage stage{1024, 768};
    rt::test::TouchDriver touch{stage};
    std::shared_ptr<rt::Sprite> layer;
};

}  // namespace qlmtest

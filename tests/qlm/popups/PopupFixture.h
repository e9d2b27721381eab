// A stage with the popup manager on it, the generic and shop libraries made of plain rectangles
// (with the children the store's popups look for) and strings that show their parameters, so
// that a test reads which text and which values a text was made of: "KEY:value:...".
#pragma once

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/ui/QLMPopupManager.h"
#include "support/FreshState.h"
#include "support/TouchDriver.h"
#include "support/UiLibrary.h"

namespace qlmtest {

// The base is a parameter so that the same stage, art and strings can be laid over different
// fixtures. It must have a SetUp, which runs first. A derived fixture that overrides SetUp has to
// call this one before it uses the popup manager, the library or the layer.
template <class Base>
class PopupFixtureOn : public Base {
protected:
    using LayerSpec = qlmtest::LayerSpec;
    void SetUp() override {
        Base::SetUp();
        // The context is given a pointer to this test's own stage member, so it has to be set
        // again for each test object.
        tarnwick::ui::StageContext::setStage(&stage);
        // This is a static setting, so it is fixed here rather than taken as an earlier test left
        // it.
        tarnwick::conf::PellSettings::uiScale = 1;
        // Built by hand because it needs frames: one layer with keyframes 0 to 11, all showing the
        // same icon. A test can therefore tell the chosen picture by frame number, not by how it
        // looks.
        rt::anim::MovieModel flair;
        flair.id = "FlairGraphics";
        rt::anim::LayerModel pictures;
        pictures.name = "picture";
        for (int i = 0; i < 12; ++i) {
            rt::anim::KeyframeModel k;
            k.index = i;
            k.ref = "Icon";
            pictures.keyframes.push_back(k);
        }
        flair.layers.push_back(pictures);
        // The last two numbers of the first textures are half their size, such as 300 and 200 for
        // the 600 by 400 panel, which suits layers placed around a centre. Some children share a
        // spot on purpose or by need of the popup: ContinueBtn and BuyBtn both lie at 0, 150, and
        // GoldIcon and roseIcon at 40, 60. Position cannot tell them apart, so check visibility.
        lib = UiLibraryBuilder()
                  .texture("Panel", 600, 400, 300, 200)
                  .texture("Text", 300, 60, 150, 30)
                  .texture("Icon", 40, 40, 20, 20)
                  .texture("Btn", 160, 60, 80, 30)
                  .movie(flair)
                  .movie("Button", {{"face", "Btn"}})
                  .movie("CloseMovie", {{"face", "Icon"}})
                  .movie("Generic_Small", {{"backgroundFadeLayer", "Icon"},
                                           {"Panel", "Panel"},
                                           {"FlairGraphics", "FlairGraphics", -250, -150},
                                           {"titleText", "Text", 0, -150},
                                           {"messageText", "Text", 0, -50},
                                           {"CurrencyFrame", "Btn", 0, 60},
                                           {"costText", "Text", -40, 60},
                                           {"GoldIcon", "Icon", 40, 60},
                                           {"roseIcon", "Icon", 40, 60},
                                           {"ContinueBtn", "Button", 0, 150},
                                           {"BuyBtn", "Button", 0, 150},
                                           {"CloseBtn", "CloseMovie", 280, -180}})
                  .movie("LockedIsoPopup", {{"backgroundFadeLayer", "Icon"},
                                            {"Panel", "Panel"},
                                            {"Locked_txt", "Text", 0, -160},
                                            {"LockedLevel_txt", "Text", 0, -100},
                                            {"Purchase_txt", "Text", 0, 60},
                                            {"cost_txt", "Text", 0, 100},
                                            {"Iso_txt", "Text", 0, -40},
                                            {"IsoIcon", "Icon", 0, 0},
                                            {"BuyBtn", "Button", 0, 150},
                                            {"CloseBtn", "CloseMovie", 280, -180}})
                  .movie("LayerText", {{"Layer 1", "Text"}})
                  .movie("HotMovie", {{"hotTxt", "LayerText"}})
                  .movie("ShopPanel", shopPanelLayers())
                  .texture("RedLine", 10, 4)
                  .build();
        // One library serves all three keys, so a movie is found whichever key a popup uses, and
        // movie names must stay unique across them.
        for (const char* key : {"GENERIC_POPUP", "GENERIC_UI", "SHOP_UI"})
            tarnwick::ui::UiLibraries::setLibrary(key, lib);
        pugi::xml_document strings;
        // A text with parameters carries its own prefix: Gold and Hat would give MAIN:Gold:Hat
        // from one string and LAND:Gold:Hat from the other, which shows the string chosen as well
        // as the values. Renaming a placeholder here breaks the filling in, since it is matched by
        // name.
        strings.load_string(
            "<Strings context='en-us'>"
            "<String id='CONTINUE'>Continue</String><String id='YES'>Yes</String>"
            "<String id='PURCHASE_CONFIRM'>Confirm purchase</String>"
            "<String id='PURCHASE_BUY_ITEM_FOR'>BUY_FOR:{item}</String>"
            "<String id='CANT_AFFORD_POPUP_TITLE'>TITLE:{currencyType}</String>"
            "<String id='CANT_AFFORD_POPUP_MAIN'>MAIN:{currencyType}:{item}</String>"
            "<String id='CANT_AFFORD_POPUP_MAIN_LAND'>LAND:{currencyType}:{item}</String>"
            "<String id='CANT_AFFORD_POPUP_CYSTAL_ROSES'>Roses</String>"
            "<String id='CANT_AFFORD_POPUP_GOLD'>Gold</String>"
            "<String id='CANT_AFFORD_POPUP_GET_CURRENCY'>Get more</String>"
            "<String id='SHOP_LOCKED_LEVEL'>LEVEL:{item_level}</String>"
            "<String id='BTN_BUY'>Buy</String>"
            "<String id='PURCHASE_MED_INK'>Medium ink</String>"
            "<String id='PAGE_CURR_OF_MAX'>PAGE:{curr}:{max}</String>"
            "<String id='BONUS_SUN_GEMS'>GEMS:{amount}</String>"
            "</Strings>");
        tarnwick::utils::Localization::instance().loadXML(strings);
        layer = std::make_shared<rt::Sprite>();
        stage.addChild(layer);
        // The manager is a singleton, so it must be pointed at this test's new layer. That layer
        // is already on the stage, which puts the popups where seconds() advances them and touches
        // can reach them.
        qlm::ui::QLMPopupManager::instance().init(layer);
    }

    // Static, as it uses no fixture state. SetUp calls it while the library is still being built.
    static std::vector<LayerSpec> shopPanelLayers() {
        std::vector<LayerSpec> layers = {{"Panel", "Panel"}};
        // Makes Rose1 to Rose6 and Gold1 to Gold6, and the next loop Ink1 to Ink3. All fifteen lie
        // at 0, -80, so a test has to ask which one is visible.
        for (const char* prefix : {"Rose", "Gold"})
            for (int i = 1; i <= 6; ++i) layers.push_back({prefix + std::to_string(i), "Icon", 0, -80});
        for (int i = 1; i <= 3; ++i) layers.push_back({"Ink" + std::to_string(i), "Icon", 0, -80});
        for (const char* name : {"RoseIcon", "GoldIcon", "InkIcon"}) layers.push_back({name, "Icon", 60, 0});
        // The text here is nested deeper than in SaleText: HotGraphic holds hotTxt, whose own
        // child "Layer 1" is the text, while SaleText holds "Layer 1" directly.
        layers.push_back({"HotGraphic", "HotMovie", -200, -150});
        layers.push_back({"SaleIcon", "Icon", 200, -150});
        layers.push_back({"SaleText", "LayerText", 200, -150});
        layers.push_back({"GoldBonusPanel", "Btn", 0, 40});
        layers.push_back({"GoldBonusText", "Text", 0, 40});
        layers.push_back({"sungem", "Icon", -60, 80});
        layers.push_back({"sungem_txt", "Text", 0, 80});
        layers.push_back({"AmountText", "Text", -150, 0});
        layers.push_back({"TitleText", "Text", 0, -40});
        layers.push_back({"BuyButton", "Button", 0, 150});
        layers.push_back({"BuyText", "Text", 0, 150});
        layers.push_back({"CurrencyTypeRose", "Icon", 60, 150});
        layers.push_back({"GoldCostText", "Text", 0, 150});
        layers.push_back({"RoseCostText", "Text", 0, 150});
        return layers;
    }

    // Time passes in steps of a hundredth, so timers and animations go through their intermediate
    // states instead of one jump. Adding 0.5 rounds to the nearest step: 0.5 gives 50 steps, and
    // 0.29, whose product falls just below 29, still gives 29. Anything under 0.005 advances
    // nothing.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) stage.advanceFrame(0.01, nullptr);
    }
    // Touches the middle of the object's bounds, so bounds starting at x 320 with width 160 are
    // touched at 400. The touch goes to a point on the stage and not to the object, so whatever
    // the stage finds there receives it.
    void tap(const rt::DisplayObject& object) {
        rt::Rect b = object.getBounds(nullptr);
        touch.tap({b.x + b.width / 2, b.y + b.height / 2});
    }

    rt::Stage stage{800, 600};
    // Bound to the stage when constructed, so it must stay declared after it.
    rt::test::TouchDriver touch{stage};
    std::shared_ptr<rt::anim::Library> lib;
    std::shared_ptr<rt::Sprite> layer;
};

using PopupFixture = PopupFixtureOn<FreshState>;

}  // namespace qlmtest

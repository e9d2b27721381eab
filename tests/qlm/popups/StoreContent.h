// Fixture of the store's purchase popups on the compiled sample content: the player model on the
// fake link (with the sample catalogue), the shop, generic, linked and loader libraries as the
// content compiler made them, strings that show their parameters ("KEY:value:..."), the popup
// layer on a stage, and the game root's purchase hooks recorded.
#pragma once

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/ui/QLMPopupManager.h"
#include "support/CompiledContent.h"
#include "support/ModelFixture.h"

namespace qlmtest {

// The compiled libraries the store's screens draw from, under their keys.
inline void useStoreLibraries() {
    // The keys are the names under which screens ask for their art, so a popup drawn from another
    // library needs its pair added here.
    for (auto [key, file] :
         {std::pair{"GENERIC_POPUP", "art/ui/GenericPopup_atf.zip"},
          std::pair{"GENERIC_UI", "art/ui/GenericUI_atf.zip"}, std::pair{"SHOP_UI", "art/ui/ShopUI_atf.zip"},
          std::pair{"LINKED_LIBRARY", "art/ui/LinkedLibrary_atf.zip"},
          std::pair{"LOADER", "art/ui/LoadingScreen_atf.zip"}})
        tarnwick::ui::UiLibraries::setLibrary(key, compiledLibrary(file));
}

class StoreContent : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The skip ends SetUp() at this point, but gtest still calls TearDown(), which must cope
        // with a fixture that was set up only halfway.
        if (!compiledContentExists())
            GTEST_SKIP() << "the sample content is not compiled in this build folder";
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::conf::PellSettings::uiScale = 1;
        useStoreLibraries();
        pugi::xml_document strings;
        // The texts repeat their parameters, so a test can tell which value was filled in where:
        // page 2 of 3 reads "PAGE:2:3".
        strings.load_string(
            "<Strings context='en-us'>"
            "<String id='CONTINUE'>Continue</String><String id='OK'>OK</String>"
            "<String id='YOUR_ORDER'>Your order</String><String id='FREE'>free</String>"
            "<String id='UPSELL_ADD'>ADD:{value}</String><String id='ADD_TO_ORDER'>Add</String>"
            "<String id='IOS_PURCHASE_PENDING'>PENDING</String>"
            "<String id='IOS_PURCHASE_FAILED'>FAILED:&lt;error&gt;:&lt;error&gt;</String>"
            "<String id='PACK_POPUP_DESCRIPTION'>DESC:{price}</String>"
            "<String id='BTN_BUY_PACK_POPUP'>BUY:{price}</String>"
            "<String id='PURCHASE_SUCCESSFUL'>SUCCESS</String><String "
            "id='PURCHASE_SUCCESSFUL_MSG'>SUCCESS_MSG</String>"
            "<String id='PURCHASE_FAILED'>FAILED</String><String id='PURCHASE_FAILED_MSG'>FAILED_MSG</String>"
            "<String id='PAGE_CURR_OF_MAX'>PAGE:{curr}:{max}</String>"
            "</Strings>");
        tarnwick::utils::Localization::instance().loadXML(strings);
        // The catalogue's names read through these strings: an item is named by its key.
        qlm::data::ItemLibrary::instance().loadItemXml(*contentXml("items.xml"));
        layer = std::make_shared<rt::Sprite>();
        stage.addChild(layer);
        qlm::ui::QLMPopupManager::instance().init(layer);
        auto& root = qlm::popups::PurchaseRoot::instance();
        // `root` is a reference, so this empties the shared object itself and drops hooks set
        // before. It has to come before the hooks below.
        root = {};
        root.setPurchasePopupShowing = [this](bool on) { purchaseShowing = on; };
        // Nothing is bought here. The id is noted and the callback kept, so a test plays the
        // store's reply by calling storeAnswer when it likes. A second purchase replaces the
        // callback, while `bought` keeps both ids.
        root.purchaseItem = [this](const std::string& id, halcyra::platform::PaymentHandler::Callback cb) {
            bought.push_back(id);
            storeAnswer = std::move(cb);
        };
        // The event is only lent for the length of the call, so a clone is stored for checks made
        // later.
        root.dispatchOnRoot = [this](rt::Event& e) { onRoot.push_back(e.clone()); };
    }
    void TearDown() override {
        // After a skipped SetUp() the manager may not have been made, and there is then nothing to
        // close.
        if (qlm::ui::QLMPopupManager::exists()) {
            qlm::ui::QLMPopupManager::instance().closeAllPopups();
            seconds(0.5);
            qlm::ui::QLMPopupManager::instance().dispose();
        }
        // The hooks hold a pointer to this fixture and must not outlive it.
        qlm::popups::PurchaseRoot::instance() = {};
        stage.removeChildren(0, -1, true);
        stage.releasePainter();
        ModelFixture::TearDown();
    }

    // The build target the screens read.
    void target(const std::string& name) {
        // The name is captured by value, because screens may read it long after the argument is
        // gone.
        qlm::model::GameNeighbours::instance().hooks.platform = [name] { return name; };
    }
    // Advances the stage in steps of a hundredth of a second. Adding 0.5 rounds to the nearest
    // step: 0.29 * 100 comes out slightly below 29 as a double and would otherwise be cut to 28.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) stage.advanceFrame(0.01, nullptr);
    }
    // Sends the click event straight to the button, so neither its position nor anything lying
    // over it matters.
    static void click(tarnwick::ui::AnimButton* button) {
        ASSERT_NE(button, nullptr);
        button->dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
    }
    static std::shared_ptr<rt::DisplayObject> child(const qlm::ui::QLMPopup& popup, const std::string& name) {
        return tarnwick::core::AnimMovieWrapper::findChild(*popup.asset(), name);
    }
    // A child that does not exist counts as not shown, so a false result does not prove that the
    // art has such a child.
    static bool shown(const qlm::ui::QLMPopup& popup, const std::string& name) {
        auto c = child(popup, name);
        return c && c->visible();
    }

    rt::Stage stage{1024, 768};
    std::shared_ptr<rt::Sprite> layer;
    bool purchaseShowing = false;
    std::vector<std::string> bought;
    halcyra::platform::PaymentHandler::Callback storeAnswer;
    std::vector<std::unique_ptr<rt::Event>> onRoot;
};

}  // namespace qlmtest

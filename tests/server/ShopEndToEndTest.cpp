// The town shop's inventory tab and the satchel against quillmere-server on loopback, on the
// compiled sample libraries: an owned object sold from the shop and an ink bottle used in the
// satchel reach the server, and the server's figures and the player model agree afterwards.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "GameServerFixture.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/iso/QLMIsoTileLoader.h"
#include "qlm/iso/TownObjectCatalogue.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/InventoryPopup.h"
#include "qlm/popups/ShopPopup.h"
#include "qlm/popups/StoreContent.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "support/StageTaps.h"
#include "support/TouchDriver.h"

namespace qlmtest {
namespace {

using qlm::ui::QLMPopupManager;

// Each case starts from a town seeded on the server and a player model read back from it, taps its
// way through a popup, waits for the model to change and then compares the model with fresh
// figures from the server. The stage is moved by hand through seconds(), while the network moves
// in pollUntil, so a case needs both.
class ShopEndToEndTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function; without this check
        // the steps below would run with no server.
        if (HasFatalFailure()) return;
        // The skip returns from here and the test body is not run, but TearDown still is, which is
        // why it asks whether a popup manager exists.
        if (!compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::conf::PellSettings::uiScale = 1;
        useStoreLibraries();
        strings.load_string(compiledFile("xml/en-us/strings.xml").c_str());
        tarnwick::utils::Localization::instance().loadXML(strings);
        objects.load_string(TOWN_OBJECTS);
        qlm::iso::QLMIsoTileLoader::loadTileTypeNode(objects.child("TileType"));
        qlm::model::GameNeighbours::instance().hooks.townObject = &qlm::iso::TownObjectCatalogue::find;
        layer = std::make_shared<rt::Sprite>();
        stage.addChild(layer);
        QLMPopupManager::instance().init(layer);
        link();
        me = signIn();
        // The expected numbers in both cases rest on this seed: two cottages, one Energy10, 1000
        // gold and 45 energy.
        control("seedTown", {me, rt::Value::array({}), rt::Value::array({}),
                             rt::Value::array({rt::Value::object({{"itemId", "cottage"}, {"quantity", 2}}),
                                               rt::Value::object({{"itemId", "Energy10"}, {"quantity", 1}})}),
                             rt::Value::object({{"gold", 1000}, {"energy", 45}})});
        qlm::model::UserManager::instance().setTicker(&ticker);
        qlm::model::UserManager::instance().init();
        // Read only after seeding, so the model starts with the same holdings and figures as the
        // server.
        qlm::model::UserManager::instance().setUser(qlm::model::User::fromRemoteUser(
            rt::fromValue<qlm::persist::RemoteUser>(control("userState", {me}))));
    }
    void TearDown() override {
        if (QLMPopupManager::exists()) {
            QLMPopupManager::instance().closeAllPopups();
            // Gives the closing popups half a second of frames before the manager is disposed.
            seconds(0.5);
            QLMPopupManager::instance().dispose();
        }
        stage.removeChildren(0, -1, true);
        // The stage is a member of this fixture, so the shared pointer to it must be cleared
        // before the fixture is destroyed.
        tarnwick::ui::StageContext::setStage(nullptr);
        GameServerFixture::TearDown();
    }
    void seconds(double s) {
        // Adding 0.5 rounds to the nearest frame: 0.29 * 100 comes out just under 29 in floating
        // point and would be cut to 28. seconds(0.5) plays 50 frames of 0.01.
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) stage.advanceFrame(0.01, nullptr);
    }
    // Taps the button where it shows on the stage, as a player would.
    void tap(tarnwick::ui::AnimButton* button) {
        ASSERT_TRUE(button && button->asset());
        taps.tapCentreOf(*button->asset());
    }
    qlm::model::User& user() { return *qlm::model::UserManager::instance().user(); }
    // An entry that is missing and one with quantity 0 both give 0, so callers can't tell them
    // apart.
    int owned(const std::string& id) {
        auto* entry = user().getUserItemByName(id);
        return entry ? entry->quantity : 0;
    }

    // The order matters: touch is built on stage, and taps on both.
    rt::Stage stage{1024, 768};
    rt::test::TouchDriver touch{stage};
    rt::test::StageTaps taps{stage, touch, [this] { stage.advanceFrame(1.0 / 60, nullptr); }};
    std::shared_ptr<rt::Sprite> layer;
    pugi::xml_document strings, objects;
    double me = 0;
};

TEST_F(ShopEndToEndTest, AnOwnedObjectSoldFromTheInventoryTab) {
    auto shop = qlm::popups::ShopPopup::show(std::nullopt, nullptr);
    seconds(0.5);
    shop->setSubgroup("inventory");
    auto* panel = shop->getAnimPanelForIso("cottage");
    ASSERT_NE(panel, nullptr);
    tap(panel->sellBtn());
    seconds(0.5);
    // The cast gives null when the overlay is another kind of popup, and the assertion below
    // catches that.
    auto* ask = dynamic_cast<qlm::ui::GenericSmallPopup*>(shop->overlay().get());
    ASSERT_NE(ask, nullptr);
    tap(ask->continueBtn());
    seconds(0.1);
    ASSERT_TRUE(pollUntil([&] { return owned("cottage") == 1; })) << "the sale never came back";
    seconds(0.1);
    auto server = figures(me);
    // The 1000 seeded gold plus 60 for one cottage.
    EXPECT_EQ(server.gameCurrency, 1060);
    EXPECT_EQ(user().gameCurrency, server.gameCurrency);
    EXPECT_EQ(held(server, "cottage"), 1);
    EXPECT_EQ(user().xp, server.xp);
    // The panel is looked up again because the pointer taken before the sale belonged to the tab
    // as it was then.
    ASSERT_NE(shop->getAnimPanelForIso("cottage"), nullptr) << "the tab is rebuilt with what is left";
    EXPECT_EQ(shop->getAnimPanelForIso("cottage")->quantity(), 1);
}

TEST_F(ShopEndToEndTest, ABottleUsedInTheSatchel) {
    auto satchel = qlm::popups::InventoryPopup::show();
    seconds(0.5);
    // The player also owns two cottages, but the satchel shows a single panel, the bottle's.
    ASSERT_EQ(satchel->panels().size(), 1u);
    tap(satchel->panels()[0]->useBtn());
    seconds(1.6);
    // Energy was seeded at 45, so reaching 50 shows that the bottle took effect in the model.
    ASSERT_TRUE(pollUntil([&] { return user().energy() == 50; })) << "the bottle never came back";
    seconds(0.1);
    auto server = figures(me);
    EXPECT_EQ(server.energy, 50);
    EXPECT_EQ(held(server, "Energy10"), 0);
    EXPECT_EQ(owned("Energy10"), 0);
    EXPECT_TRUE(satchel->panels().empty());
    EXPECT_TRUE(satchel->child("EmptySatchel")->visible());
}

}  // namespace
}  // namespace qlmtest

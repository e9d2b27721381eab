// The town HUD's bars over a town engine: the engine fixture's town with paths, a beacon and a
// decoration in its catalogue, the compiled town-HUD and popup art and strings, the popup manager,
// the game-server link on the fake endpoint, the player's town records, and the HUD's neighbours
// pointing at this town and the HUD double.
#pragma once

#include <pugixml.hpp>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMStage.h"
#include "qlm/iso/IsoHUDNeighbours.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/TownEngineFixture.h"
#include "qlm/model/UserManager.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopupManager.h"
#include "support/CompiledContent.h"
#include "support/FakeRemoteEndpoint.h"
#include "support/RecordingLinkPopups.h"

namespace qlmtest::iso {

// Builds on the town engine's set-up and undoes its own part before the base tears down the stage.
// Much of what it touches is process-wide, such as the stage context, the popup manager, the user
// and the version, so a new setting of that kind needs its counterpart in TearDown.
class TownHudFixture : public TownEngineFixture {
protected:
    void SetUp() override {
        TownEngineFixture::SetUp();
        if (!qlmtest::compiledContentExists()) {
            // GTEST_SKIP returns from here, yet GoogleTest still runs TearDown. The flag tells it
            // that only the base set-up took place.
            missing = true;
            GTEST_SKIP() << "the sample content is not compiled";
        }
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::ui::AnimText::defaultFont = "PT Serif";
        tarnwick::conf::PellSettings::uiScale = 1;
        for (auto [key, path] : {std::pair{"ISO_HUD", "art/ui/IsoHud_atf.zip"},
                                 std::pair{"GENERIC_POPUP", "art/ui/GenericPopup_atf.zip"},
                                 std::pair{"GENERIC_UI", "art/ui/GenericUI_atf.zip"},
                                 std::pair{"LINKED_LIBRARY", "art/ui/LinkedLibrary_atf.zip"}})
            tarnwick::ui::UiLibraries::setLibrary(key, qlmtest::compiledLibrary(path));
        // Parsed once and shared by all tests of the process; an empty document marks the first
        // use. load_buffer keeps its own copy, so bytes may go out of scope.
        static pugi::xml_document strings;
        if (!strings.document_element()) {
            std::string bytes = qlmtest::compiledFile("xml/en-us/strings.xml");
            strings.load_buffer(bytes.data(), bytes.size());
        }
        tarnwick::utils::Localization::instance().loadXML(strings.document_element());
        popupLayer = std::make_shared<rt::Sprite>();
        stage.addChild(popupLayer);
        qlm::ui::QLMPopupManager::instance().init(popupLayer);
        // Kept before the overwrite so that TearDown can put it back.
        version = qlm::QLMStage::VERSION;
        qlm::QLMStage::VERSION = "ANDROID";
        // A blank user has to exist before record() can add town tiles to it.
        qlm::model::UserManager::instance().setUser(qlm::model::User{});
        auto& db = qlm::services::DatabaseService::instance();
        qlm::services::DatabaseService::Hooks dbHooks;
        dbHooks.platform = [] { return std::string("ANDROID"); };
        dbHooks.hasPlayer = [] { return true; };
        db.setHooks(dbHooks);
        db.setPopups(&linkPopups);
        db.init(remote, &ticker);
        auto& hooks = qlm::iso::IsoHUDNeighbours::instance().hooks;
        // town and hud are read when the hook is called, so a member replaced later is the one
        // returned.
        hooks.engine = [this] { return town.get(); };
        hooks.hud = [this] { return hud; };
        auto& library = tarnwick::iso::IsoTileLibrary::instance();
        // All three are unlocked at level 1, cost 10 gold and cover one cell; only the subgroup
        // tells them apart.
        for (auto [id, groups] : {std::pair{"stonePath", std::vector<std::string>{"path"}},
                                  std::pair{"tower", std::vector<std::string>{"beacon"}},
                                  std::pair{"bench", std::vector<std::string>{"decoration"}}})
            library.addTileInfo(std::make_shared<qlm::iso::QLMIsoObjectTileInfo>(
                "object", id, id, "", 1, 10, false, 0, 1, 0, 1, 1, groups));
        // Comes last, once the catalogue, user and hooks are in place. The owned block is the one
        // behind (8, 8) in a town of 20 cells.
        showTown(20, 9, 1);
    }
    void TearDown() override {
        // After a skip none of this was set up, and version is still empty, so restoring it would
        // wipe the real value.
        if (!missing) {
            qlm::ui::QLMPopupManager::instance().dispose();
            qlm::QLMStage::VERSION = version;
            qlm::model::UserManager::instance().setUser(std::nullopt);
            // Drops animations still running before the stage pointer is cleared.
            stage.juggler().purge();
            tarnwick::ui::StageContext::setStage(nullptr);
        }
        TownEngineFixture::TearDown();
    }
    // Advances in whole frames and rounds up: 0.12 s at the default step gives three frames, 0.15
    // s. The 1e-9 keeps rounding in the summed t from adding a frame when s is a multiple of step.
    // Zero gives no frame, and step must be positive or the loop does not end.
    void pass(double s, double step = 0.05) {
        for (double t = 0; t < s - 1e-9; t += step) stage.advanceFrame(step, nullptr);
    }
    // The id must already be in the tile library. The view is looked up by cell after placing, so
    // it is the engine's own.
    std::shared_ptr<tarnwick::iso::IsoTileView> put(const std::string& id, int x, int z) {
        place(tarnwick::iso::IsoTileLibrary::instance().getTileInfo(id), x, z);
        return objects().getTileViewByCoords(x, z);
    }
    // The player's record of an object at the cell, priced in gold or in roses.
    void record(int x, int z, int gold, int roses = 0, const std::string& name = "ITEM_NAME") {
        // Touches only the user's data: a test that also needs the object standing in the town
        // calls put() for the same cell. Repeated calls add further records and replace none.
        qlm::persist::UserTownTile t;
        t.x = x;
        t.z = z;
        qlm::persist::RemoteIsoTile iso;
        qlm::persist::RemoteItem item;
        item.earnedCost = gold;
        item.premiumCost = roses;
        item.displayName = name;
        iso.item = item;
        t.isoTile = iso;
        qlm::model::UserManager::instance().user()->townTiles.push_back(t);
    }
    static void click(qlm::ui::QLMButton* b) {
        // Sends the click event straight to the button without a touch, so its position and
        // whatever covers it play no part.
        b->dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
    }
    std::string text(std::string_view key) {
        // Lets a test compare with the loaded string table instead of repeating its wording.
        return tarnwick::utils::Localization::instance().getString(key);
    }

    qlmtest::FakeRemoteEndpoint remote;
    tarnwick::core::ManualFrameTicker ticker;
    qlmtest::RecordingLinkPopups linkPopups;
    std::shared_ptr<rt::Sprite> popupLayer;
    std::string version;
    // True when SetUp stopped early for lack of content.
    bool missing = false;
};

}  // namespace qlmtest::iso

// What the scripted player found, each on its own road: the game root on the scripted game link,
// headless, on a manual clock, with taps at the buttons' places.
#include <gtest/gtest.h>

#include "RootFixture.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "qlm/hog/HOGEntryScreen.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/IsoHUDBottom.h"
#include "qlm/popups/LoadingErrorPopup.h"
#include "qlm/popups/RealmsMapPopup.h"
#include "qlm/popups/ShopPopup.h"
#include "qlm/popups/components/MapSceneButton.h"

namespace qlmtest {
namespace {

class ScriptedPlayerFindings : public RootFixture {};

// The tutorial over and the game closed before the first quest was claimed: the next start brings
// the town with the shop's library, and the shop opens.
TEST_F(ScriptedPlayerFindings, AfterTheTutorialAndBeforeAnyClaimTheShopOpensOnTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(enterTheTownAs([](qlm::persist::RemoteUser& record) {
        record.tutorialComplete = true;
        record.completedQuests.clear();
    }));
    ASSERT_TRUE(
        runUntil([&] { return !tarnwick::loading::GlobalLoader::instance().areAnimAssetsPending(); }));
    EXPECT_TRUE(tarnwick::loading::GlobalLoader::instance().hasAnimLibrary("SHOP_UI"));
    closeWhatTheTownShows();
    tapButton(_root->isoHUD->bottom()->shopBtn()->asset().get());
    EXPECT_TRUE(runUntil([&] { return current<qlm::popups::ShopPopup>() != nullptr; }, 300))
        << "the shop never opened";
}

// The scene's interface library cannot be had while a scene starts: the loading-error notice, and
// nothing is built from the missing library.
TEST_F(ScriptedPlayerFindings, ASceneWhoseInterfaceLibraryCannotBeHadEndsAtTheNotice) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    auto map = nlohmann::json::parse(readBytes(_content / "asset_map.json"));
    std::vector<std::string> rules;
    for (const char* logical : {"art/ui/HogGuiUncompressedAssets.zip", "art/ui/HogGui_atf.zip"})
        if (map.contains(logical)) rules.push_back("/" + map[logical].get<std::string>() + "=error:503");
    ASSERT_FALSE(rules.empty()) << "fixture: the scene interface library is not in the compiled content";
    ASSERT_NO_FATAL_FAILURE(serverFaults(rules));
    // The realms map's scene, tapped: the scene's screens load.
    closeWhatTheTownShows();
    tapButton(_root->isoHUD->bottom()->realmBtn()->realmsBtn()->asset().get());
    ASSERT_TRUE(runUntil([&] { return current<qlm::popups::RealmsMapPopup>() != nullptr; }, 300))
        << "the map never opened";
    auto* sceneButton = current<qlm::popups::RealmsMapPopup>()->content()->getButton("scnrabbithole");
    ASSERT_NE(sceneButton, nullptr);
    ASSERT_FALSE(sceneButton->locked()) << "fixture: the scene was to be open";
    tapButton(sceneButton->asset().get());
    EXPECT_TRUE(runUntil([&] { return current<qlm::popups::LoadingErrorPopup>() != nullptr; }))
        << "no loading-error notice for the scene's interface";
    EXPECT_EQ(shown<qlm::hog::HOGEntryScreen>(), 0) << "an entry screen waits behind the notice";
    runFor(2000);
}

}  // namespace
}  // namespace qlmtest

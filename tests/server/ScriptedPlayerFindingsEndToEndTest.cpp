// What the scripted player found, each on its own road: the game root on the scripted game link,
// headless, on a manual clock, with taps at the buttons' places.
#include <gtest/gtest.h>

#include "RootFixture.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/IsoHUDBottom.h"
#include "qlm/popups/ShopPopup.h"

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

}  // namespace
}  // namespace qlmtest

// The town HUD in the game: a returning player's town on the compiled content, the game server
// scripted in process, with the HUD's real bars in each of its three modes, written as pictures for
// people to look at (never compared); the bars answer the root's look-ups and lock.
#include <gtest/gtest.h>

#include "RootFixture.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/persist/RecordAliases.h"
#include "qlm/persist/RemoteUser.h"
#include "runtime/amf/RecordType.h"

namespace qlmtest {
namespace {

using qlm::QLMStage;

class TownHudScreensEndToEnd : public RootFixture {
protected:
    // A returning player, past the town's enter button.
    void enterTown() {
        qlm::persist::registerRecordAliases();
        qlm::persist::RemoteUser u;
        u.id = 78;
        u.xp = 300;
        u.energy = 25;
        u.gameCurrency = 1250;
        u.premiumCurrency = 12;
        u.firstName = "Oona";
        u.displayName = "Oona B";
        u.tutorialComplete = true;
        startRoot(true);
        _fake->always("getSettings", settings());
        _fake->always("login", FakeRemoteEndpoint::envelope("NONE", rt::toValue(u)));
        ASSERT_NO_FATAL_FAILURE(playFromThePrompt());
        ASSERT_TRUE(runUntil([&] { return QLMStage::loadingScreen()->enterButtonVisible(); }));
        runFor(500);
        tapCentreOf(*QLMStage::loadingScreen()->enterButtonDisplay());
        ASSERT_TRUE(runUntil([&] { return !QLMStage::loadingScreen()->isLoading(); }));
    }
};

TEST_F(TownHudScreensEndToEnd, TheTownWithItsHudInEachMode) {
    ASSERT_NO_FATAL_FAILURE(enterTown());
    auto& hud = *_root->isoHUD();
    runFor(1000);
    EXPECT_EQ(hud.topLeft()->coinsTxt()->text(), "1,250");
    EXPECT_EQ(_root->getButton("mapBtn"), hud.bottom()->realmBtn()->realmsBtn()->asset().get());
    shot("town_hud_in_game_iso");

    hud.setMode("build");
    hud.buildHUDBottom()->placeMode();
    runFor(1000);
    EXPECT_TRUE(hud.buildHUDBottom()->asset()->visible());
    shot("town_hud_in_game_build");

    hud.setMode("visit");
    runFor(1000);
    EXPECT_FALSE(hud.topLeft()->asset()->visible());
    shot("town_hud_in_game_visit");

    hud.setMode("iso");
    _root->disableButtons();
    EXPECT_TRUE(hud.bottom()->shopBtn()->disabled());
    EXPECT_FALSE(hud.topRight()->settingsBtn()->disabled());
    _root->enableButtons();
    EXPECT_FALSE(hud.bottom()->shopBtn()->disabled());
}

}  // namespace
}  // namespace qlmtest

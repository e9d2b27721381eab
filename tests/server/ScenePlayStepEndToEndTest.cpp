// The play step of the scene road on the compiled content, with the game server scripted in
// process: what the entry screen sold is on the scene HUD's power-ups when play starts, and too
// many misclicks freeze play under the penalty until it ends by itself.
#include <gtest/gtest.h>

#include "RootFixture.h"
#include "qlm/hog/HOGEntryScreen.h"
#include "qlm/hog/HiddenObjectHUD.h"
#include "qlm/hog/HintButton.h"
#include "qlm/hog/MisclickPopup.h"
#include "qlm/model/UserManager.h"

namespace qlmtest {
namespace {

class ScenePlayStepEndToEnd : public RootFixture {
protected:
    // The town, then the map's way to the first scene: its entry screen is up.
    void toTheEntryScreen() {
        ASSERT_NO_FATAL_FAILURE(enterTheTown());
        ASSERT_NO_FATAL_FAILURE(mapWayToTheScene());
    }
};

TEST_F(ScenePlayStepEndToEnd, PlayShowsThePowerupsThePlayerHoldsNow) {
    ASSERT_NO_FATAL_FAILURE(toTheEntryScreen());
    auto* hud = dynamic_cast<qlm::hog::HiddenObjectHUD*>(_root->hogController()->hud());
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->multiplierPowerup(), nullptr);
    ASSERT_NE(hud->swapperPowerup(), nullptr);
    ASSERT_NE(hud->magnifyingGlassPowerup(), nullptr);
    // Bought on the entry screen, after the HUD was built.
    auto& user = *qlm::model::UserManager::instance().user();
    qlm::hog::HintButton* buttons[] = {hud->multiplierPowerup(), hud->swapperPowerup(),
                                       hud->magnifyingGlassPowerup()};
    int bought = 1;
    for (auto* b : buttons) {
        auto* held = user.getUserItemByName(b->internalId());
        int before = held ? held->quantity : 0;
        EXPECT_EQ(b->quantity(), before);
        user.addUserItem(b->internalId(), bought++);
    }
    _root->onHogEntryPlay();
    EXPECT_TRUE(_root->hogController()->hudContainer()->visible());
    for (auto* b : buttons) {
        SCOPED_TRACE(b->internalId());
        EXPECT_EQ(b->quantity(), user.getUserItemByName(b->internalId())->quantity);
        EXPECT_GT(b->quantity(), 0);
    }
}

TEST_F(ScenePlayStepEndToEnd, TooManyMisclicksFreezePlayUntilThePenaltyEnds) {
    ASSERT_NO_FATAL_FAILURE(toTheEntryScreen());
    current<qlm::hog::HOGEntryScreen>()->close();
    runFor(600);
    _root->onHogEntryPlay();
    _root->showMisclickPenalty();
    ASSERT_TRUE(runUntil([&] { return current<qlm::hog::MisclickPopup>() != nullptr; }, 100))
        << "no penalty over the scene";
    shot("scene_misclick_penalty");
    EXPECT_TRUE(runUntil([&] { return current<qlm::hog::MisclickPopup>() == nullptr; }, 1000))
        << "the penalty never ended";
    EXPECT_NE(_root->hogController(), nullptr) << "the penalty ended the scene";
}

}  // namespace
}  // namespace qlmtest

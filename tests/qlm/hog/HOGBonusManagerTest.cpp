// The end-of-scene bonuses: the speed, hint and precision tables and which bonuses each mode lists.
#include "qlm/hog/HOGBonusManager.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/hog/HiddenObjectGame.h"
#include "com/tarnwick/hog/HiddenObjectScene.h"
#include "support/FreshState.h"
#include "support/HogFakes.h"

namespace qlm::hog {
namespace {

class HOGBonusManagerTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        qlmtest::useKeysAsNames();
    }
};

// The price of a second depends on the number of objects. With 12 objects it is 83 points: 30
// seconds are 18 beyond the objects, and 5000 - 18 * 83 = 3506. At 72 seconds 60 steps leave 20,
// and one more would go below zero, so 73 seconds give 0. With one object a second costs 1000,
// hence 3000 after 3 seconds.
TEST_F(HOGBonusManagerTest, SpeedBonusFallsOneStepPerSecondBeyondTheObjects) {
    struct Case {
        int objects, seconds, bonus;
    } cases[] = {{12, 12, 5000}, {12, 30, 3506}, {12, 72, 20}, {12, 73, 0},
                 {12, 200, 0},   {12, 3, 5000},  {1, 3, 3000}, {0, 500, 5000}};
    // Finishing in fewer seconds than there are objects earns no more than 5000, and zero objects
    // give 5000 whatever the time.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.objects) + " objects, " + std::to_string(c.seconds) + " s");
        EXPECT_EQ(HOGBonusManager::speedBonus(c.objects, c.seconds), c.bonus);
    }
}

TEST_F(HOGBonusManagerTest, HintAndPrecisionBonusesFallPerUse) {
    struct Case {
        // A hint costs 500 and a misclick 250: seven uses leave 1500 and 3250. They reach zero at
        // 10 and 20 uses and stay there.
        int uses, hint, precision;
    } cases[] = {{0, 5000, 5000}, {3, 3500, 4250}, {7, 1500, 3250}, {10, 0, 2500}, {20, 0, 0}, {25, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uses);
        EXPECT_EQ(HOGBonusManager::hintBonus(c.uses), c.hint);
        EXPECT_EQ(HOGBonusManager::precisionBonus(c.uses), c.precision);
    }
}

TEST_F(HOGBonusManagerTest, ModesListTheirBonusesFromThePlaysMeasures) {
    struct Case {
        const char* mode;
        std::vector<std::string> bonuses;
    } cases[] = {
        {"FIND", {"Speed Bonus 5000", "Hint Bonus 4500", "Precision Bonus 4750"}},
        {"TIMED", {"Hint Bonus 4500", "Precision Bonus 4750"}},
        {"VERSUS", {"Speed Bonus 5000", "Precision Bonus 4750"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        tarnwick::core::ManualFrameTicker clock;
        qlmtest::FakeSceneView view;
        qlmtest::FakeObjectDisplay hud;
        pugi::xml_document doc;
        doc.load_string(qlmtest::itemsXml({"A|ho_a"}).c_str());
        // The scene and the mode keep pointers to view, hud and clock, so those are declared first
        // and destroyed last.
        auto scene = std::make_unique<tarnwick::hog::HiddenObjectScene>("s", doc.document_element(), &view);
        auto mode = std::make_unique<tarnwick::hog::AbstractHOGMode>(std::move(scene), c.mode, &hud, &clock);
        auto* modeRef = mode.get();
        tarnwick::hog::HiddenObjectGame game(std::move(mode));
        modeRef->start();
        // The misclick comes before init(), yet Precision Bonus must still drop to 4750, so the
        // count has to come from the game.
        view.misclick();
        HOGBonusManager bonuses;
        bonuses.init(&game, &hud);
        rt::Event hint{std::string(HOGBonusManager::HINT_CLICK)};
        hud.events().dispatchEvent(hint);
        std::vector<std::string> got;
        for (const auto& b : bonuses.getBonuses())
            got.push_back(b.display() + " " + std::to_string(b.value()));
        EXPECT_EQ(got, c.bonuses);
        EXPECT_TRUE(tracedLine("[SoundManager : Warning] Sound not loaded: HOG_HINT_SFX"));
        // After dispose() the manager no longer listens to the hud, so the second hint leaves the
        // count at 1.
        bonuses.dispose();
        hud.events().dispatchEvent(hint);
        EXPECT_EQ(bonuses.hintClicks(), 1);
    }
}

}  // namespace
}  // namespace qlm::hog

/*
 * Checks the popup that offers to buy a locked scene: the texts it works out from the scene and
 * the player's enchantment, and the choice recorded for its buttons. Scenes come from the sample
 * library, and the button test is left to the shared question popup fixture.
 */
#include "qlm/popups/SceneSaleConfirmPopup.h"

#include <gtest/gtest.h>

#include "qlm/data/SceneLibrary.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/QuestionPopupFixture.h"
#include "qlm/ui/QLMPopupManager.h"

using qlm::popups::SceneSaleConfirmPopup;

namespace {

class SceneSaleConfirmPopupTest : public qlmtest::QuestionPopupFixture {
protected:
    // Throws with the child's name when the art lacks it, so the test fails with a reason and not
    // on a null pointer.
    static std::string textOf(const SceneSaleConfirmPopup& p, const char* child) {
        auto* t = p.text(child);
        if (!t) throw std::logic_error(std::string("the art has no text child ") + child);
        return t->text();
    }
    // Returns a copy, so a test can change the price or the name without touching the library's
    // scene.
    static qlm::data::Scene lawn() {
        return *qlm::data::SceneLibrary::instance().getSceneById("scncroquetlawn");
    }
};

}  // namespace

TEST_F(SceneSaleConfirmPopupTest, AsksForTheEnchantmentStillNeededOrThePrice) {
    auto scene = lawn();
    ASSERT_EQ(scene.appealCost, 300) << "the sample scene's appeal cost changed";
    scene.premiumCost = 1500;
    scene.display = "The Croquet Lawn";
    // With 300 needed and 120 in hand, the message must ask for the missing 180, while EnchantText
    // keeps the full 300.
    qlm::model::UserManager::instance().user()->curAppeal = 120;
    SceneSaleConfirmPopup p(scene);
    std::string message = textOf(p, "messageText");
    EXPECT_NE(message.find("180"), std::string::npos) << message;
    EXPECT_NE(message.find("The Croquet Lawn"), std::string::npos) << message;
    EXPECT_EQ(textOf(p, "EnchantText"), "300");
    EXPECT_EQ(textOf(p, "costText"), "1500") << "plain digits";
    EXPECT_EQ(textOf(p, "titleText"), "CONFIRM PURCHASE");
    EXPECT_NE(textOf(p, "BuySceneText").find("The Croquet Lawn"), std::string::npos);
    EXPECT_EQ(textOf(p, "BuyText"), "Buy");
    EXPECT_EQ(p.lockedScene().internalID, "scncroquetlawn");
    p.dispose();
}

TEST_F(SceneSaleConfirmPopupTest, RecordsWhichButtonClosedIt) {
    expectChoicesOnClose([] { return std::make_shared<SceneSaleConfirmPopup>(lawn()); });
}

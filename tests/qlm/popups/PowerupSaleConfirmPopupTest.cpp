/*
 * Checks the popup that confirms buying a pack of powerups: the texts it writes, the picture it
 * shows and the choice it records. Items come from the item library and the rose total from the
 * logged-in user. The first two tests construct the popup directly and dispose of it themselves,
 * while the last leaves showing and closing to the shared question fixture.
 */
#include "qlm/popups/PowerupSaleConfirmPopup.h"

#include <gtest/gtest.h>

#include "qlm/data/ItemLibrary.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/QuestionPopupFixture.h"
#include "qlm/ui/QLMPopupManager.h"

using qlm::popups::PowerupSaleConfirmPopup;

namespace {

class PowerupSaleConfirmPopupTest : public qlmtest::QuestionPopupFixture {
protected:
    // Returns a copy, so a test may change its price or texts without altering the library. The id
    // must exist there, because the result is dereferenced at once.
    static qlm::data::Item pack(const char* id) {
        return *qlm::data::ItemLibrary::instance().getItemByName(id);
    }
    static std::string textOf(const PowerupSaleConfirmPopup& p, const char* child) {
        auto* t = p.text(child);
        // Throwing names the missing child in the test's failure, where a null pointer would end
        // the whole run.
        if (!t) throw std::logic_error(std::string("the art has no text child ") + child);
        return t->text();
    }
    static bool shown(const PowerupSaleConfirmPopup& p, const char* picture) {
        auto icon = p.child("Hint_icon");
        if (!icon) throw std::logic_error("the art has no Hint_icon");
        // Looks inside Hint_icon and reads the picture's own visible flag, so the icon's other
        // pictures do not affect the answer.
        auto child = tarnwick::core::AnimMovieWrapper::findChild(*icon, picture);
        if (!child) throw std::logic_error(std::string("Hint_icon has no ") + picture);
        return child->visible();
    }
};

}  // namespace

TEST_F(PowerupSaleConfirmPopupTest, WritesThePriceWithSeparatorsAndTheRosesWithout) {
    auto item = pack("pack_swapper_5");
    item.cost = 1250;
    item.display = "Five Swappers";
    item.description = "Swap a hidden object for another";
    // Set before the popup is built, because its texts are read straight after construction. Both
    // numbers exceed 999 so that the formats differ: 1250 becomes 1,250 while 4321 stays as it is.
    qlm::model::UserManager::instance().user()->premiumCurrency = 4321;
    PowerupSaleConfirmPopup p(item);
    EXPECT_EQ(textOf(p, "Cost_txt"), "1,250");
    EXPECT_EQ(textOf(p, "RoseTotal_txt"), "4321");
    EXPECT_EQ(textOf(p, "Amount_txt"), "5");
    EXPECT_EQ(textOf(p, "of_txt"), "");
    EXPECT_EQ(textOf(p, "itemName_txt"), "Five Swappers");
    EXPECT_EQ(textOf(p, "itemDesc_txt"), "Swap a hidden object for another");
    EXPECT_EQ(p.item().cost, 1250);
    EXPECT_FALSE(p.choice());
    p.dispose();
}

TEST_F(PowerupSaleConfirmPopupTest, ShowsOnlyThePictureOfThePowerupThePackFills) {
    struct Case {
        const char* id;
        bool glass, multiplier, swapper;
    };
    // The last row is an item that fills none of the three powerups, which shows that a picture is
    // not left visible by default.
    const Case cases[] = {{"pack_magnifyingGlass_5", true, false, false},
                          {"pack_multiplier_5", false, true, false},
                          {"pack_swapper_5", false, false, true},
                          {"Energy10", false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        PowerupSaleConfirmPopup p(pack(c.id));
        EXPECT_EQ(shown(p, "magnifyingGlass"), c.glass);
        EXPECT_EQ(shown(p, "multiplier"), c.multiplier);
        EXPECT_EQ(shown(p, "swapper"), c.swapper);
        p.dispose();
    }
}

TEST_F(PowerupSaleConfirmPopupTest, RecordsWhichButtonClosedIt) {
    // The helper gets a function instead of a popup, so it can make a new one whenever it needs an
    // unanswered popup.
    expectChoicesOnClose([] { return std::make_shared<PowerupSaleConfirmPopup>(pack("pack_multiplier_5")); });
}

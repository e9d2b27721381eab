// A power-up pack is tested against, and paid in, the currency it is priced in.
#include <gtest/gtest.h>

#include "qlm/data/Item.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/hog/PowerupPackPrice.h"
#include "qlm/model/UserManager.h"
#include "support/ModelFixture.h"

namespace qlm::hog {
namespace {

// One logged-in player from the fixture is shared by both packs, so the second purchase starts
// from the balances the first one left.
class PowerupPackPriceTest : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The cases below rely on the player starting with 1000 gold and 20 roses.
        login(fixturePlayer(150, 1000, 20));
    }
    model::User& user() { return *model::UserManager::instance().user(); }
    int held(const std::string& id) {
        // An item the player does not own yet has no record, which reads as a quantity of zero.
        auto* item = user().getUserItemByName(id);
        return item ? item->quantity : 0;
    }
};

TEST_F(PowerupPackPriceTest, APackIsPaidInTheCurrencyItIsPricedIn) {
    const data::Item* powerup = data::ItemLibrary::instance().getItemByName("multiplierHint");
    ASSERT_TRUE(powerup);
    // A copy, so that repricing the pack in gold leaves the library's own record alone.
    data::Item goldPack = *data::ItemLibrary::instance().getItemByName("pack_multiplier_5");
    goldPack.premium = false;
    goldPack.cost = 600;
    data::Item rosePack = *data::ItemLibrary::instance().getItemByName("pack_multiplier_5");
    struct Case {
        const char* name;
        const data::Item* pack;
        int shortBy, gold, roses;
    } cases[] = {
        {"a gold pack", &goldPack, 0, 1000 - 600, 20},
        {"a rose pack", &rosePack, 0, 400, 20 - rosePack.cost},
    };
    // Balances and quantity carry over between the cases: gold goes 1000 to 400 and stays there
    // while the roses drop, and the hints held go from 5 to 10.
    int count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PowerupPackPrice::shortfall(*c.pack), c.shortBy);
        PowerupPackPrice::apply(*c.pack, *powerup);
        count += 5;
        EXPECT_EQ(user().gameCurrency, c.gold);
        EXPECT_EQ(user().premiumCurrency, c.roses);
        EXPECT_EQ(held("multiplierHint"), count);
    }
    EXPECT_EQ(PowerupPackPrice::shortfall(goldPack), 200) << "400 gold for a pack of 600";
}

}  // namespace
}  // namespace qlm::hog

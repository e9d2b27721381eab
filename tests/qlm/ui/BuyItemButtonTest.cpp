/*
 * Checks the buy button that sits on a powerup slot, through the multiplier version of it.
 * Building the button rearranges the slot's movie: layers of the other powerups go, covers are
 * hidden and a quantity label is added. The quantity comes from the current PlayerStats, here a
 * small inventory that the test edits, and is read again only when setButtonText is called.
 * Hovering, driven by simulated touches, shows the buy caption as long as the button is enabled.
 */
#include "qlm/ui/BuyItemButton.h"

#include <gtest/gtest.h>

#include <map>

#include "com/tarnwick/ui/StageContext.h"
#include "qlm/ui/PlayerStats.h"
#include "support/FreshState.h"
#include "support/TouchDriver.h"
#include "support/UiLibrary.h"

namespace {

// Only itemQuantity has an answer that varies. The other figures are zero because the interface
// demands them.
class Inventory : public qlm::ui::PlayerStats {
public:
    // std::less<> lets find take the string_view directly, without building a std::string for each
    // lookup.
    std::map<std::string, long, std::less<>> items;
    long gold() const override { return 0; }
    long roses() const override { return 0; }
    long xp() const override { return 0; }
    long userLevelXp() const override { return 0; }
    long nextUserLevelXp() const override { return 0; }
    int levelForXp(long) const override { return 0; }
    long energy() const override { return 0; }
    long curAppeal() const override { return 0; }
    // An item never acquired counts as zero, which is why the label starts at "0".
    long itemQuantity(std::string_view id) const override {
        auto it = items.find(id);
        return it == items.end() ? 0 : it->second;
    }
    long masteryPoints(std::string_view) const override { return 0; }
};

class BuyItemButtonTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        tarnwick::ui::StageContext::setStage(&stage);
        // The current stats are set by address, so the inventory is a member and lives as long as
        // the fixture.
        qlm::ui::PlayerStats::setCurrent(&inventory);
        lib = qlmtest::UiLibraryBuilder()
                  .texture("Btn", 100, 60)
                  .texture("Icon", 40, 40)
                  .movie("Caption", {{"Layer 1", "Icon"}})
                  .movie("Buy", {{"face", "Btn"}, {"Buy_txt", "Caption"}})
                  .movie("Slot", {{"woodCover", "Icon"},
                                  {"Multiplier", "Icon"},
                                  {"MagnifyingGlass", "Icon"},
                                  {"Swapper", "Icon"},
                                  {"BuyPowerups", "Buy", 100, 100},
                                  {"CoolDownIce", "Icon"}})
                  .build();
    }
    rt::Stage stage{800, 600};
    rt::test::TouchDriver touch{stage};
    Inventory inventory;
    std::shared_ptr<rt::anim::Library> lib;
};

}  // namespace

TEST_F(BuyItemButtonTest, SlotKeepsItsIconAndShowsTheOwnedQuantity) {
    auto slot = qlmtest::movieOf(lib, "Slot");
    stage.addChild(slot);
    qlm::ui::BuyMultiplierButton multiplier(slot);
    auto& b = multiplier.button();
    EXPECT_EQ(b.itemId(), "multiplierHint");
    EXPECT_EQ(b.btnText()->text(), "0") << "no inventory entry";
    EXPECT_EQ(b.btnText()->parent(), slot.get()) << "the label sits on the slot";
    // The slot starts with six layers, loses Swapper and MagnifyingGlass, and gains the label: 6 -
    // 2 + 1 = 5.
    EXPECT_EQ(qlmtest::childNames(*slot).size(), 5u);
    EXPECT_EQ(slot->getChildByName("Swapper"), nullptr);
    EXPECT_EQ(slot->getChildByName("MagnifyingGlass"), nullptr);
    EXPECT_FALSE(slot->getChildByName("Multiplier")->touchable());
    EXPECT_FALSE(slot->getChildByName("woodCover")->visible());
    EXPECT_FALSE(slot->getChildByName("CoolDownIce")->visible());

    inventory.items["multiplierHint"] = 5;
    EXPECT_EQ(b.btnText()->text(), "0") << "the label does not follow the inventory by itself";
    b.setButtonText();
    EXPECT_EQ(b.btnText()->text(), "5");

    ASSERT_NE(b.buyCaption(), nullptr);
    EXPECT_FALSE(b.buyCaption()->visible());
    // The button is 100 by 60 and placed at 100,100, so it reaches to 200,160 and this point is
    // its centre. The later point at 600,500 lies well outside.
    touch.hover({150, 130});
    EXPECT_TRUE(b.buyCaption()->visible());
    touch.hover({600, 500});
    EXPECT_FALSE(b.buyCaption()->visible());
    b.disable();
    touch.hover({150, 130});
    EXPECT_FALSE(b.buyCaption()->visible()) << "a disabled button shows no caption";
}

/*
 * Opens the satchel for a player with chosen belongings and checks its panels, paging and the use
 * of ink bottles. A press on a bottle lowers the count shown on its panel at once, while the stock
 * and the server call wait until the ink has flown. In between, the ink on its way counts towards
 * the maximum of 50, which decides whether use buttons stay. Time has to be moved on by hand for
 * the popup to open, the ink to arrive and replaced panels to be released.
 */
#include "qlm/popups/InventoryPopup.h"

#include "qlm/popups/BuyPagesPopup.h"
#include "qlm/popups/ShopContent.h"
#include "qlm/ui/TopBarController.h"

using qlm::popups::InventoryPopup;
using qlm::popups::components::ShopItemPanel;
using qlm::ui::QLMPopupManager;

namespace {

class InventoryPopupTest : public qlmtest::ShopContent {
protected:
    void SetUp() override {
        ShopContent::SetUp();
        // A skip in the base setup only ends that function, so it has to be asked for here before
        // logging in.
        if (IsSkipped()) return;
        // The last figure is the ink the tests count from: 45, five below the maximum.
        login(fixturePlayer(150, 1000, 20, 45));
    }
    std::shared_ptr<InventoryPopup> open() {
        auto satchel = InventoryPopup::show();
        seconds(0.5);
        return satchel;
    }
    static std::vector<std::string> names(const InventoryPopup& satchel) {
        std::vector<std::string> out;
        for (auto* p : satchel.panels()) out.push_back(p->nameTxt()->text());
        return out;
    }
    static std::string iconShown(const ShopItemPanel& p) {
        std::string shown;
        for (const char* name :
             {"MutliplierIcon", "SwapperIcon", "MagnifyingIcon", "EnergyIcon", "SungemIcon"})
            if (auto c = p.part(name); c && c->visible()) shown += name;
        return shown;
    }
    // Looks the panel up anew each time and gives null when there is none. The pointer does not
    // own the panel, and a used-up bottle's panel is dropped, so it must not be kept past that
    // point.
    ShopItemPanel* panelOf(const InventoryPopup& satchel, const std::string& id) {
        for (auto* p : satchel.panels())
            if (p->item() && p->item()->internalId == id) return p;
        return nullptr;
    }
};

}  // namespace

TEST_F(InventoryPopupTest, ListsTheConsumablesInTheirOrderWithTheSunGemsLast) {
    // The deeds are owned first yet listed last, as the sun gem panel with their count. The bottle
    // with quantity 0, the cottage and the gold conversion get no panel.
    own("Deed", 2, "DED");
    own("Energy10", 2, "NGS", "10");
    own("swapperHint", 1, "HIN");
    own("Energy2", 0, "NGS", "2");
    own("cottage", 4);
    own("GoldConversion7", 1, "COI");
    own("multiplierHint", 3, "HIN");
    auto satchel = open();
    EXPECT_EQ(names(*satchel), (std::vector<std::string>{"Energy10 (x2)", "swapperHint (x1)",
                                                         "multiplierHint (x3)", "SUNGEM (x2)"}));
    auto panels = satchel->panels();
    EXPECT_EQ(iconShown(*panels[0]), "EnergyIcon");
    EXPECT_EQ(iconShown(*panels[1]), "SwapperIcon");
    EXPECT_EQ(iconShown(*panels[2]), "MutliplierIcon");
    EXPECT_EQ(iconShown(*panels[3]), "SungemIcon");
    EXPECT_TRUE(panels[3]->sunGem());
    EXPECT_TRUE(panels[0]->canUse()) << "ink below the maximum";
    // Starts at 1: panel 0 is the ink bottle, the one that may be used.
    for (size_t i = 1; i < panels.size(); ++i)
        EXPECT_FALSE(panels[i]->canUse()) << "only bottles are used here";
    for (auto* p : panels)
        for (const char* hidden : {"SellBtn", "LockedSealIcon", "SaleIcon", "GoldIcon", "TreeIcon",
                                   "TimeIcon", "IsoIcon", "CrystalIcon", "LockedBtn"})
            EXPECT_FALSE(p->part(hidden)->visible()) << hidden;
    EXPECT_FALSE(satchel->child("EmptySatchel")->visible());
    EXPECT_EQ(satchel->emptyText()->text(), "");
    EXPECT_EQ(satchel->header()->text(), "UI_SATCHEL");
    EXPECT_EQ(satchel->pageText()->text(), "PAGE:1:1");
}

TEST_F(InventoryPopupTest, EmptySatchelAndTheArrowsForEightAndNinePanels) {
    struct Case {
        const char* name;
        int extraBottles;  // entries of "Energy2" beyond the seven kinds and the sun gems
        bool all;
        bool right;
    };
    // A page holds eight panels. The seven kinds and the sun gems fill exactly one, so both arrows
    // stay disabled; one more bottle entry makes nine and opens a second page.
    const Case cases[] = {
        {"empty", 0, false, false}, {"eight panels", 0, true, false}, {"nine panels", 1, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user().items.clear();
        if (c.all) {
            for (auto id : InventoryPopup::ITEMS)
                own(std::string(id), 1, id.rfind("Energy", 0) == 0 ? "NGS" : "HIN", "2");
            own("Deed", 1, "DED");
            for (int i = 0; i < c.extraBottles; ++i) own("Energy2", 1, "NGS", "2");
        }
        auto satchel = open();
        EXPECT_EQ(satchel->child("EmptySatchel")->visible(), !c.all);
        EXPECT_EQ(satchel->emptyText()->text(), c.all ? "" : "INVENTORY_SATCHEL_EMPTY");
        EXPECT_TRUE(satchel->leftArrow()->disabled());
        EXPECT_EQ(satchel->rightArrow()->disabled(), !c.right);
        if (c.right) {
            click(satchel->rightArrow());
            seconds(0.5);
            EXPECT_EQ(satchel->pageText()->text(), "PAGE:2:2");
            EXPECT_FALSE(satchel->leftArrow()->disabled());
            EXPECT_TRUE(satchel->rightArrow()->disabled());
        }
        satchel->close();
        seconds(0.5);
    }
}

TEST_F(InventoryPopupTest, ABottleIsUsedAfterItsInkFliesAndItsLastPanelGoes) {
    own("Energy2", 2, "NGS", "2");
    own("Energy10", 1, "NGS", "10");
    auto satchel = open();
    auto* small = panelOf(*satchel, "Energy2");
    ASSERT_NE(small, nullptr);
    click(small->useBtn());
    EXPECT_EQ(small->nameTxt()->text(), "Energy2 (x1)") << "the count drops at the press";
    EXPECT_TRUE(small->canUse()) << "45 + 2 stays below 50";
    // Still visible but disabled: the same bottle cannot be pressed again until its ink has
    // landed.
    EXPECT_TRUE(small->useBtn()->disabled());
    seconds(1.4);
    EXPECT_EQ(remote.sentCount("consumeItem"), 0u);
    EXPECT_EQ(user().getUserItemByName("Energy2")->quantity, 2) << "nothing is used before the ink arrives";
    seconds(0.2);
    EXPECT_EQ(remote.sentCount("consumeItem"), 1u);
    EXPECT_FALSE(small->useBtn()->disabled());

    auto* ten = panelOf(*satchel, "Energy10");
    // Watches the panel without keeping it alive. The shared pointer is found by comparing
    // addresses, since `panelOf` gives a bare one.
    std::weak_ptr<tarnwick::core::AnimMovieWrapper> big;
    for (auto& p : satchel->panelList()->panels())
        if (p.get() == ten) big = p;
    ASSERT_FALSE(big.expired());
    click(ten->useBtn());
    EXPECT_FALSE(ten->canUse()) << "45 + 10 reaches 50: hidden at once";
    seconds(1.6);
    EXPECT_EQ(remote.sentCount("consumeItem"), 2u);
    EXPECT_EQ(panelOf(*satchel, "Energy10"), nullptr) << "the last bottle's panel is gone";
    EXPECT_EQ(satchel->panels().size(), 1u);
    EXPECT_EQ(satchel->panelList()->getPage(), 1);
    // The panel is still in use while its own event is being handled, so it is let go a moment
    // later rather than at once.
    seconds(0.1);
    EXPECT_TRUE(big.expired()) << "the replaced panel is released after its event";
}

TEST_F(InventoryPopupTest, TwoPanelsPouringAtOnceStayBelowTheMaximum) {
    own("Energy10", 2, "NGS", "10");
    own("Energy2", 2, "NGS", "2");
    auto satchel = open();
    auto* ten = panelOf(*satchel, "Energy10");
    auto* two = panelOf(*satchel, "Energy2");
    ASSERT_TRUE(ten && two);
    click(ten->useBtn());
    EXPECT_EQ(ten->nameTxt()->text(), "Energy10 (x1)");
    // Pressed while the ten is still flying: 45 + 10 already reaches 50, so this press takes
    // nothing off the count and hides the button.
    click(two->useBtn());
    EXPECT_EQ(two->nameTxt()->text(), "Energy2 (x2)") << "45 and the 10 on its way fill the inkwell";
    EXPECT_FALSE(two->canUse());
    seconds(1.6);
    // Lets the answer to the first bottle come in, so a late second call or a wrongly changed
    // count would show.
    settle();
    EXPECT_EQ(remote.sentCount("consumeItem"), 1u) << "only the first bottle is poured";
    EXPECT_EQ(user().getUserItemByName("Energy2")->quantity, 2);
    EXPECT_EQ(ten->nameTxt()->text(), "Energy10 (x1)");
}

TEST_F(InventoryPopupTest, ABottleTheServerRefusesIsBackOnItsPanel) {
    own("Energy2", 2, "NGS", "2");
    auto satchel = open();
    auto* bottle = panelOf(*satchel, "Energy2");
    ASSERT_NE(bottle, nullptr);
    remote.answer("consumeItem", qlmtest::FakeRemoteEndpoint::status("NO_SUCH_ITEM"));
    // The panel goes from 2 to 1 at the press and back to 2 after the refusal. The stock reads 2
    // at the end and the ink is still 45.
    click(bottle->useBtn());
    EXPECT_EQ(bottle->nameTxt()->text(), "Energy2 (x1)");
    seconds(1.6);
    settle();
    EXPECT_EQ(remote.sentCount("consumeItem"), 1u);
    EXPECT_EQ(user().getUserItemByName("Energy2")->quantity, 2);
    EXPECT_EQ(bottle->nameTxt()->text(), "Energy2 (x2)") << "the refused bottle is shown again";
    EXPECT_EQ(user().energy(), 45);
}

TEST_F(InventoryPopupTest, UseButtonsFollowTheInk) {
    own("Energy2", 1, "NGS", "2");
    qlm::model::UserManager::instance().updateUserEnergy(50);
    auto full = open();
    EXPECT_FALSE(panelOf(*full, "Energy2")->canUse()) << "no use button at full ink";
    // Closed before the ink changes, so the next opening builds its panels anew for 40.
    full->close();
    seconds(0.5);

    qlm::model::UserManager::instance().updateUserEnergy(40);
    auto satchel = open();
    auto* bottle = panelOf(*satchel, "Energy2");
    EXPECT_TRUE(bottle->canUse());
    // One below the maximum still leaves the button; at 50 it goes. Falling to 30 does not bring
    // it back on a satchel that stays open.
    qlm::model::UserManager::instance().updateUserEnergy(49);
    EXPECT_TRUE(bottle->canUse());
    qlm::model::UserManager::instance().updateUserEnergy(50);
    EXPECT_FALSE(bottle->canUse());
    qlm::model::UserManager::instance().updateUserEnergy(30);
    EXPECT_FALSE(bottle->canUse()) << "a hidden use button waits for the next rebuild";
}

TEST_F(InventoryPopupTest, TheStripOpensTheInkListWhichReturnsToTheSatchel) {
    own("Energy2", 1, "NGS", "2");
    auto satchel = open();
    auto* bar = QLMPopupManager::instance().currentTopBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->addEnergyBtn, nullptr);
    click(bar->addEnergyBtn.get());
    seconds(1);
    auto list =
        std::dynamic_pointer_cast<qlm::popups::BuyPagesPopup>(QLMPopupManager::instance().currentPopup());
    ASSERT_NE(list, nullptr);
    // Marks the satchel to be kept while the list is up. Closing the list brings back the same
    // popup object, with its one panel still in place.
    EXPECT_TRUE(satchel->dontDispose);
    list->close();
    seconds(1);
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), satchel);
    EXPECT_EQ(satchel->panels().size(), 1u);
}

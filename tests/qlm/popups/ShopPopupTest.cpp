/*
 * Drives the town shop as a player would: switching tabs, turning pages, opening it on a given
 * object, selling, taking objects and running short of money. The shop keeps its last tab and page
 * in static state, so many tests close one shop and open another to see what was carried over.
 * Events relayed by the shop are collected in a list of type and item id, questions are read from
 * the shop's overlay, and the gold and rose lists are found as the popup manager's current popup.
 */
#include "qlm/popups/ShopPopup.h"

#include "qlm/popups/BuyGoldPopup.h"
#include "qlm/popups/BuyRosePopup.h"
#include "qlm/popups/CantAffordPopup.h"
#include "qlm/popups/ShopContent.h"
#include "qlm/popups/events/ShopEvent.h"
#include "qlm/ui/TopBarController.h"

using qlm::popups::ShopPopup;
using qlm::popups::events::ShopEvent;
using qlm::ui::QLMPopupManager;

namespace {

class ShopPopupTest : public qlmtest::ShopContent {
protected:
    void SetUp() override {
        ShopContent::SetUp();
        if (IsSkipped()) return;
        login(fixturePlayer(150, 1000, 20, 30));
    }
    // Without an id the shop opens on the remembered tab; with one it looks for that object's tab
    // and page. The cast in the handler relies on the shop relaying nothing but ShopEvents.
    std::shared_ptr<ShopPopup> open(std::optional<std::string> id = std::nullopt) {
        auto shop = ShopPopup::show(std::move(id), [this](rt::Event& e, ShopPopup&) {
            taken.push_back(e.type() + ":" + static_cast<ShopEvent&>(e).itemId());
        });
        seconds(0.5);
        return shop;
    }
    // Waits for the closing to finish, so that the next open() starts from a shop that has really
    // gone.
    void shut(const std::shared_ptr<ShopPopup>& shop) {
        shop->close();
        seconds(0.5);
    }
    // Covers the whole tab and not just the visible page: with 8 panels to a page, the list can
    // still hold ten ids.
    static std::vector<std::string> ids(const ShopPopup& shop) {
        std::vector<std::string> out;
        for (auto* p : shop.panels()) out.push_back(p->tileId());
        return out;
    }
    void page(ShopPopup& shop, int times) {
        for (int i = 0; i < times; ++i) {
            // Each click is given time for the page to turn before the next one.
            click(shop.rightArrow());
            seconds(0.5);
        }
    }
    // Null when there is no current popup or it is not a QLMPopup.
    std::shared_ptr<qlm::ui::QLMPopup> current() const {
        return std::dynamic_pointer_cast<qlm::ui::QLMPopup>(QLMPopupManager::instance().currentPopup());
    }

    std::vector<std::string> taken;
};

}  // namespace

TEST_F(ShopPopupTest, TheTabAndPageAreRememberedAcrossShops) {
    auto first = open();
    EXPECT_EQ(first->subgroup(), "building");
    EXPECT_EQ(first->header()->text(), "SHOP_BUILDINGS");
    // The test strings print their parameters, here the page and the number of pages, both counted
    // from 1.
    EXPECT_EQ(first->pageText()->text(), "PAGE:1:2");
    EXPECT_EQ(first->panelList()->panelsPerPage(), 8);

    first->setSubgroup("path");
    EXPECT_EQ(first->header()->text(), "SHOP_PATHS");
    EXPECT_EQ(first->pageText()->text(), "PAGE:1:3");
    page(*first, 2);
    EXPECT_EQ(first->pageText()->text(), "PAGE:3:3");
    shut(first);

    auto second = open();
    EXPECT_EQ(second->subgroup(), "path");
    EXPECT_EQ(second->pageText()->text(), "PAGE:3:3");
    EXPECT_EQ(second->panelList()->getPage(), 3);

    click(second->menu()->button("decoration"));
    seconds(0.5);
    EXPECT_EQ(second->subgroup(), "decoration");
    // Choosing another tab starts at its first page; the page 3 remembered for the paths is not
    // carried over.
    EXPECT_EQ(second->pageText()->text(), "PAGE:1:2");
    EXPECT_NEAR(second->menu()->marker()->x(), second->menu()->button("decoration")->asset()->x(), 0.01);
    shut(second);

    auto third = open();
    EXPECT_EQ(third->subgroup(), "decoration");
    EXPECT_EQ(third->panelList()->getPage(), 1);
}

TEST_F(ShopPopupTest, ATabListsItsObjectsByLevelThenAppeal) {
    auto shop = open();
    for (const auto& tab : qlm::popups::components::ShopSubgroupMenu::TABS) {
        // This tab lists what the player owns, and this player owns no town objects, so the check
        // for a filled list would fail.
        if (tab.subgroup == "inventory") continue;
        SCOPED_TRACE(std::string(tab.subgroup));
        shop->setSubgroup(std::string(tab.subgroup));
        auto panels = shop->panels();
        ASSERT_FALSE(panels.empty());
        // Comparing neighbours is enough to prove the order of the whole list: the level never
        // falls, and within one level the appeal never falls. Equal pairs may stand in either
        // order.
        for (size_t i = 1; i < panels.size(); ++i) {
            const auto& a = panels[i - 1]->info();
            const auto& b = panels[i]->info();
            EXPECT_TRUE(a.level() < b.level() || (a.level() == b.level() && a.appeal() <= b.appeal()))
                << a.tileId() << " before " << b.tileId();
        }
        EXPECT_GT(shop->panelList()->getMaxPage(), 1) << "the sample data gives each tab a second page";
    }
}

TEST_F(ShopPopupTest, OpeningOnAnObjectShowsItsTabPageAndHighlight) {
    // The tenth decoration, in the shop's order.
    auto probe = open();
    probe->setSubgroup("decoration");
    auto list = ids(*probe);
    ASSERT_GE(list.size(), 10u);
    // Index 9 with 8 panels to a page lies on the second page, as expected below.
    std::string tenth = list[9];
    // Puts the remembered tab back to buildings, so the shop opening on decorations can be put
    // down to the id and not to memory.
    probe->setSubgroup("building");
    shut(probe);

    auto shop = open(tenth);
    EXPECT_EQ(shop->subgroup(), "decoration");
    EXPECT_EQ(shop->panelList()->getPage(), 2);
    ASSERT_NE(shop->getAnimPanelForIso(tenth), nullptr);
    EXPECT_TRUE(shop->getAnimPanelForIso(tenth)->sparkling());
    shop->removeHiglight(tenth);
    EXPECT_FALSE(shop->getAnimPanelForIso(tenth)->sparkling());
    shop->gotoAndHighlightIso(tenth);
    EXPECT_TRUE(shop->getAnimPanelForIso(tenth)->sparkling());
    // The cottage is a building, and panels are looked up in the tab on show alone.
    EXPECT_EQ(shop->getAnimPanelForIso("cottage"), nullptr);
    shut(shop);

    auto again = open();
    EXPECT_EQ(again->subgroup(), "decoration");
    // Opening on an object also moves the remembered tab and page, so a plain open() afterwards
    // lands in the same place.
    EXPECT_EQ(again->pageText()->text(), "PAGE:2:2");
    shut(again);

    // An id the catalogue lacks: an empty list under the first header, the remembered tab kept.
    auto unknown = open(std::string("noSuchObject"));
    EXPECT_TRUE(unknown->panels().empty());
    EXPECT_EQ(unknown->header()->text(), "SHOP_BUILDINGS");
    EXPECT_EQ(unknown->pageText()->text(), "PAGE:1:1");
    EXPECT_EQ(ShopPopup::savedSubgroup(), "decoration");
    // There is no panel to act on here, and the call must simply do nothing.
    unknown->removeHiglight("noSuchObject");
    shut(unknown);

    // A first subgroup outside the six tabs: its objects under the header as it was.
    auto flair = open(std::string("flairPebbles"));
    EXPECT_EQ(flair->subgroup(), "flair");
    EXPECT_EQ(flair->header()->text(), "SHOP_BUILDINGS");
    EXPECT_FALSE(flair->panels().empty());
    EXPECT_TRUE(flair->getAnimPanelForIso("flairPebbles")->sparkling());
}

TEST_F(ShopPopupTest, TheInventoryTabListsOwnedTownObjectsOnly) {
    // Five entries but two results: the hint, the energy and the deed are not town objects. The
    // bakery was added first yet comes second, so the tab is sorted and does not follow the order
    // of the player's items.
    own("bakery", 3);
    own("magnifyingGlassHint", 2, "HIN");
    own("Energy10", 1, "NGS", "10");
    own("Deed", 4, "DED");
    own("cottage", 1);
    auto shop = open();
    shop->setSubgroup("inventory");
    EXPECT_EQ(ids(*shop), (std::vector<std::string>{"cottage", "bakery"}));
    auto panels = shop->panels();
    EXPECT_EQ(panels[0]->nameTxt()->text(), object("cottage")->display());
    // The count appears just for more than one: the single cottage above shows its bare name.
    EXPECT_EQ(panels[1]->nameTxt()->text(), object("bakery")->display() + " (x3)");
    for (auto* p : panels) {
        EXPECT_EQ(p->state(), qlm::popups::components::ShopIsoPanel::State::Owned);
        EXPECT_FALSE(p->part("TimeIcon")->visible());
        EXPECT_TRUE(!p->buildTimeTxt() || !p->buildTimeTxt()->visible());
        EXPECT_FALSE(p->costTxt());
    }

    // A sale accepted by the server rebuilds the tab from its first page.
    click(panels[0]->sellBtn());
    seconds(0.5);
    auto* ask = dynamic_cast<qlm::ui::GenericSmallPopup*>(shop->overlay().get());
    ASSERT_NE(ask, nullptr);
    click(ask->continueBtn());
    seconds(0.5);
    // settle() brings in the server's answer, and the short run after it gives the shop time to
    // rebuild. The ids are then read afresh, because the panels fetched earlier belong to the list
    // before the sale.
    settle();
    seconds(0.1);
    EXPECT_EQ(ids(*shop), std::vector<std::string>{"bakery"});
    EXPECT_EQ(shop->pageText()->text(), "PAGE:1:1");
}

TEST_F(ShopPopupTest, ARememberedPageBeyondTheTabStopsAtItsLastPage) {
    // Ten objects at 8 to a page make two pages, so there is a second page to remember.
    for (const char* id :
         {"cottage", "Windmill", "bakery", "market", "inn", "library", "chapel", "oakTree", "bench", "lamp"})
        own(id, 1);
    auto shop = open();
    shop->setSubgroup("inventory");
    page(*shop, 1);
    // The saved page counts from 0, unlike the one on screen: page 2 is kept as 1.
    EXPECT_EQ(ShopPopup::savedPage(), 1);
    shut(shop);
    // Three objects fit on one page, so the remembered second page no longer exists and the shop
    // has to fall back to the last one it has.
    user().items.resize(3);
    auto again = open();
    EXPECT_EQ(again->subgroup(), "inventory");
    EXPECT_EQ(again->pageText()->text(), "PAGE:1:1");
}

TEST_F(ShopPopupTest, TakingRelaysTheEventAndClosesTheShop) {
    own("bakery", 1);
    struct Case {
        const char* tab;
        std::string id, heard;
    };
    // The tab decides the event: an object from a shop tab is bought, one from the inventory is
    // placed without buying.
    const Case cases[] = {{"building", "cottage", "IsoStoreEvent:BUY_ISO_OBJECT:cottage"},
                          {"inventory", "bakery", "IsoStoreEvent:PLACE_ISO_OBJECT_FROM_STORE:bakery"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        taken.clear();
        auto shop = open();
        shop->setSubgroup(c.tab);
        click(shop->getAnimPanelForIso(c.id)->placeBtn());
        // Checked before any time runs, so the event must be relayed and the shop closed within
        // the click itself.
        EXPECT_EQ(taken, std::vector<std::string>{c.heard});
        EXPECT_TRUE(shop->closed());
        seconds(0.5);
    }
}

TEST_F(ShopPopupTest, AShortfallLeadsToTheGoldListAndBackToTheSameTabAndPage) {
    // With no gold at all, the missing amount equals the panel's full price.
    user().gameCurrency = 0;
    auto shop = open();
    shop->setSubgroup("decoration");
    page(*shop, 1);
    // Index 8 is the first panel of page 2, the page just turned to.
    auto* panel = shop->panels()[8];
    click(panel->placeBtn());
    auto* short_ = dynamic_cast<qlm::popups::CantAffordPopup*>(shop->overlay().get());
    ASSERT_NE(short_, nullptr);
    EXPECT_FALSE(short_->premium());
    EXPECT_EQ(short_->moneyNeeded(), panel->price());
    // The question needs time to open before its button is clicked.
    seconds(0.5);
    click(short_->continueBtn());
    seconds(1);
    auto list = std::dynamic_pointer_cast<qlm::popups::BuyGoldPopup>(current());
    ASSERT_NE(list, nullptr);
    // The shop makes way for the gold list but has to survive it, because the same object is shown
    // again when the list closes.
    EXPECT_TRUE(shop->dontDispose);
    list->close();
    seconds(1);
    EXPECT_EQ(current(), shop);
    EXPECT_EQ(shop->subgroup(), "decoration");
    EXPECT_EQ(shop->pageText()->text(), "PAGE:2:2");
    // The strip's buttons work again after the return.
    auto* bar = QLMPopupManager::instance().currentTopBar();
    ASSERT_NE(bar, nullptr);
    click(bar->closeBtn.get());
    EXPECT_TRUE(shop->closed());
}

TEST_F(ShopPopupTest, ARoseShortfallLeadsToTheRoseListAndALevelNeededIsExplained) {
    // With no roses, the missing amount is the whole price of the wishing star, 10.
    user().premiumCurrency = 0;
    auto shop = open();
    shop->setSubgroup("magical");
    auto* rose = shop->getAnimPanelForIso("wishingStar");
    ASSERT_NE(rose, nullptr);
    click(rose->placeBtn());
    auto* short_ = dynamic_cast<qlm::popups::CantAffordPopup*>(shop->overlay().get());
    ASSERT_NE(short_, nullptr);
    EXPECT_TRUE(short_->premium());
    EXPECT_EQ(short_->moneyNeeded(), 10);
    seconds(0.5);
    click(short_->closeBtn());
    seconds(0.5);
    EXPECT_EQ(current(), shop) << "closing the question changes nothing";

    // No panel raises it, but a level still needed is told with the level as players count it.
    ShopEvent need(ShopEvent::NEED_LEVEL, "bakery", false, {}, "", false, -1, 4);
    // Sent from a panel, so it takes the same route through the shop as an event raised by a real
    // click.
    rose->dispatchEvent(need);
    auto* told = dynamic_cast<qlm::ui::GenericSmallPopup*>(shop->overlay().get());
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->messageTxt()->text(), "LOCKED_UNTIL_LEVEL");
    seconds(0.5);
    click(told->continueBtn());
    seconds(0.5);

    // The question was declined once already; a second click must raise it again, and this time it
    // is accepted.
    click(rose->placeBtn());
    seconds(0.5);
    click(dynamic_cast<qlm::popups::CantAffordPopup*>(shop->overlay().get())->continueBtn());
    seconds(1);
    EXPECT_NE(std::dynamic_pointer_cast<qlm::popups::BuyRosePopup>(current()), nullptr);
}

TEST_F(ShopPopupTest, InFullScreenTheShopIsSmallerAndRaised) {
    auto shop = open();
    // Measured in the normal window first, so the expected full-screen values follow from the
    // layout and are not fixed numbers.
    float scale = shop->asset()->scaleX(), y = shop->asset()->y();
    qlm::model::GameNeighbours::instance().hooks.isFullScreen = [] { return true; };
    // The hook is read when the popup is laid out, so the test asks for a new layout after
    // changing it.
    shop->scaleAndCenterPopup();
    EXPECT_FLOAT_EQ(shop->asset()->scaleX(), scale * 0.85f);
    EXPECT_FLOAT_EQ(shop->asset()->scaleY(), scale * 0.85f);
    EXPECT_FLOAT_EQ(shop->asset()->y(), y - 50);
    qlm::model::GameNeighbours::instance().hooks.isFullScreen = nullptr;
    // Back in the window the first values must return exactly: the layout is worked out afresh
    // each time, and the 0.85 and the 50 do not add up over repeated calls.
    shop->scaleAndCenterPopup();
    EXPECT_FLOAT_EQ(shop->asset()->scaleX(), scale);
    EXPECT_FLOAT_EQ(shop->asset()->y(), y);
}

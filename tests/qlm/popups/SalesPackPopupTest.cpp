#include "qlm/popups/SalesPackPopup.h"

#include "qlm/data/ItemLibrary.h"
#include "qlm/popups/StoreContent.h"

using qlm::popups::SalesPackPopup;
using qlm::ui::QLMPopupManager;

namespace {

// Stands in for the town's tile icon: records what it drew.
class DrawnObject : public qlm::popups::components::TownObjectIcon {
public:
    // The log is borrowed from the fixture and must outlive the object, which still writes to it
    // when disposed.
    explicit DrawnObject(std::vector<std::string>* log) : _log(log) {}
    void dispose() override { _log->push_back("disposed"); }

private:
    std::vector<std::string>* _log;
};

class SalesPackPopupTest : public qlmtest::StoreContent {
protected:
    void SetUp() override {
        StoreContent::SetUp();
        if (IsSkipped()) return;
        townObjects["fountain"] = {"fountain", "Fountain"};
        townObjects["cottage"] = {"cottage", "Cottage"};
        // The maker is a static hook that captures this fixture, so TearDown has to clear it
        // before the fixture goes.
        qlm::popups::components::TownObjectIcon::maker() = [this](const std::string& id, const auto&, float) {
            drawn.push_back(id);
            return std::make_unique<DrawnObject>(&drawn);
        };
    }
    void TearDown() override {
        qlm::popups::components::TownObjectIcon::maker() = nullptr;
        StoreContent::TearDown();
    }
    // A pack of the given entries, sold under `id`.
    const qlm::data::Item& pack(const std::string& id, const std::string& entries) {
        // Loading adds to the catalogue instead of replacing it: tests still find sample items
        // such as Deed after a call. The result refers to the library's own item and is not a
        // copy. The cost of 7 written here is the price a pack shows when the store has no entry
        // for it.
        pugi::xml_document items, packs;
        items.load_string(("<Items><Item internalId='" + id + "' displayName='" + id +
                           "' cost='7' value='1' type='PAK'/></Items>")
                              .c_str());
        packs.load_string(("<Packs>" + entries + "</Packs>").c_str());
        auto& library = qlm::data::ItemLibrary::instance();
        library.loadItemXml(items);
        library.loadPackXml(packs);
        return *library.getItemByName(id);
    }
    std::shared_ptr<SalesPackPopup> open(const qlm::data::Item& item) {
        auto popup = std::make_shared<SalesPackPopup>(item);
        QLMPopupManager::instance().showPopup(popup);
        // Gives the opening animation time to run before a test reads or clicks anything.
        seconds(0.5);
        return popup;
    }

    std::vector<std::string> drawn;
};

TEST_F(SalesPackPopupTest, ThePriceIsTheStoreBaseCostWithoutItsSaleElseTheCatalogueCost) {
    // Store prices are in hundredths: 499 shows as 4.99 and 250 as 2.5, without a trailing zero.
    // The 0.5 on the second entry is its sale and must not halve the price to 1.25.
    qlm::data::ItemLibrary::instance().setBuyableItems(
        {{"DailySaleExplorer", 0, 499}, {"DailySaleGardener", 0.5, 250}});
    struct Case {
        const char* pack;
        const char* price;
    } cases[] = {{"DailySaleExplorer", "4.99"}, {"DailySaleGardener", "2.5"}, {"NoStoreItemPack", "7"}};
    // This pack is left out of the store list above, so its price falls back to the catalogue cost
    // of 7.
    pack("NoStoreItemPack", "<Pack packageId='NoStoreItemPack' itemId='Deed' quantity='1'/>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pack);
        auto popup = open(*qlm::data::ItemLibrary::instance().getItemByName(c.pack));
        EXPECT_EQ(popup->descriptionText()->text(), std::string("DESC:") + c.price);
        EXPECT_EQ(popup->buyText()->text(), std::string("BUY:") + c.price);
        popup->close();
        // Lets the closing finish, so the next round does not open its popup on top of this one.
        seconds(1);
    }
}

TEST_F(SalesPackPopupTest, TheSlotsShowCatalogueIconsTownObjectsAndQuantities) {
    auto popup = open(*qlm::data::ItemLibrary::instance().getItemByName("DailySaleGardener"));
    EXPECT_EQ(popup->titleText()->text(), "ITEM_DailySaleGardener_NAME");
    // A slot holds either a catalogue icon or a town object, never both, and its label gets a
    // count in front when the pack holds more than one, as in 2x Cottage.
    struct Slot {
        int slot;
        const char* label;
        bool icon;
        bool townObject;
    } slots[] = {{1, "ITEM_GoldConversion7_NAME", true, false},
                 {2, "2x Cottage", false, true},
                 {3, "ITEM_Energy22_NAME", true, false}};
    for (const auto& s : slots) {
        SCOPED_TRACE(s.slot);
        ASSERT_NE(popup->iconText(s.slot), nullptr);
        EXPECT_EQ(popup->iconText(s.slot)->text(), s.label);
        EXPECT_EQ(popup->icon(s.slot) != nullptr, s.icon);
        EXPECT_EQ(popup->townObjectIn(s.slot), s.townObject);
        EXPECT_FALSE(shown(*popup, "SalePack" + std::to_string(s.slot))) << "the placeholder gives way";
    }
    auto placeholder = child(*popup, "SalePack1");
    // The icon is fitted to 70 percent of the placeholder's width, give or take one unit.
    EXPECT_NEAR(popup->icon(1)->width(), placeholder->width() * 0.7, 1);
    // The exact list also shows that the cottage is still alive, since its disposal would have
    // added a second entry.
    EXPECT_EQ(drawn, std::vector<std::string>{"cottage"});
}

TEST_F(SalesPackPopupTest, EachKindOfItemGetsItsIconAndAnotherKindNone) {
    struct Case {
        const char* item;
        const char* symbol;  // none: the placeholder stays
    } cases[] = {{"Deed", "SunGem"},
                 {"premium5", "RoseIcon2"},
                 {"GoldConversion1", "GoldIcon"},
                 {"Energy9", "Inkwell_icon"},
                 {"Energy2", "Inkwell_icon"},
                 {"magnifyingGlassHint", "ToolMagnifyingGlass"},
                 {"swapperHint", "ToolSwapper"},
                 {"multiplierHint", "ToolMultiplier"},
                 {"Staff_1", nullptr}};
    // The pack has no entries, so the slots start empty and setupItem() can be called directly for
    // one kind after another.
    auto popup = open(pack("OneOfEach", ""));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        auto placeholder = child(*popup, "SalePack1");
        // A round that drew an icon has hidden the placeholder, so it is shown again before the
        // next kind is tried.
        placeholder->setVisible(true);
        // Icons from earlier rounds stay in the container, so the count is compared with the one
        // just before the call and not with a fixed number.
        int before = popup->container()->numChildren();
        bool drew = popup->setupItem(placeholder, *qlm::data::ItemLibrary::instance().getItemByName(c.item));
        EXPECT_EQ(drew, c.symbol != nullptr);
        EXPECT_EQ(placeholder->visible(), c.symbol == nullptr);
        EXPECT_EQ(popup->container()->numChildren(), before + (c.symbol ? 1 : 0)) << "on top of the popup";
    }
}

TEST_F(SalesPackPopupTest, ShortPacksAndUnknownContentsLeaveTheirSlotsEmpty) {
    // Two ways to an empty slot: the second entry names an item the catalogue lacks, and the third
    // slot has no entry at all. Both lose their placeholder too, unlike a known item of a kind
    // without an icon.
    auto popup = open(pack("ShortPack",
                           "<Pack packageId='ShortPack' itemId='Deed' quantity='1'/>"
                           "<Pack packageId='ShortPack' itemId='no-such-thing' quantity='4'/>"));
    EXPECT_EQ(popup->iconText(1)->text(), "ITEM_Deed_NAME") << "a quantity of 1 shows the bare name";
    for (int slot : {2, 3}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(popup->iconText(slot), nullptr);
        EXPECT_EQ(popup->icon(slot), nullptr);
        EXPECT_FALSE(shown(*popup, "SalePack" + std::to_string(slot)));
    }
    popup->close();
    seconds(1);
    // An item outside the catalogue has no pack contents to look up; the popup must still open,
    // with the item's display name as its title.
    qlm::data::Item missing;
    missing.internalId = "NotInTheCatalogue";
    missing.display = "Gone";
    auto empty = open(missing);
    EXPECT_EQ(empty->titleText()->text(), "Gone");
}

TEST_F(SalesPackPopupTest, OnlyTheBuyButtonAnswersOk) {
    struct Case {
        const char* name;
        std::function<void(SalesPackPopup&)> act;
        const char* choice;
    } cases[] = {
        {"buy", [](SalesPackPopup& p) { click(p.buyButton()); }, "OK"},
        {"close button", [](SalesPackPopup& p) { click(p.closeButton()); }, "CLOSE"},
        {"closed by the game", [](SalesPackPopup&) { QLMPopupManager::instance().closeAllPopups(); },
         "CLOSE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto popup = open(*qlm::data::ItemLibrary::instance().getItemByName("DailySaleExplorer"));
        EXPECT_FALSE(popup->choice().has_value()) << "none while open";
        std::optional<std::string> atClose;
        // The choice is read inside the close event, which proves it is set before the listeners
        // are told; a listener that acts on the answer depends on that order.
        auto sub = popup->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE,
                                           [&](rt::Event&) { atClose = popup->choice(); });
        c.act(*popup);
        EXPECT_EQ(atClose, std::optional<std::string>(c.choice));
        // The popup is already closed here, and after a purchase this second close must not turn
        // OK into CLOSE.
        popup->close();
        EXPECT_EQ(popup->choice(), std::optional<std::string>(c.choice)) << "a later close changes nothing";
        seconds(1);
    }
}

}  // namespace

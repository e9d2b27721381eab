// The item, scene, staffing and expansion catalogues and the level table over the sample data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "qlm/data/ExpansionLibrary.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/SalesItemsLibrary.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/data/StaffingLibrary.h"
#include "qlm/model/UserManager.h"
#include "support/ModelFixture.h"

namespace qlm::data {
namespace {

// Each test works on the singleton libraries that the model fixture fills with the sample data;
// tests about unlocking also log in a player of their own.
class CatalogueTest : public qlmtest::ModelFixture {
protected:
    // Starts from the fixture's player record, overwrites its maximum appeal and bought scenes and
    // logs it in. A test may call it repeatedly: the scene library then answers for the newest
    // player without being loaded again.
    void playerWithAppeal(int maxAppeal, std::vector<std::string> bought = {}) {
        auto r = fixturePlayer();
        r.maxAppeal = maxAppeal;
        r.boughtScenes = std::move(bought);
        login(r);
    }
};

TEST_F(CatalogueTest, SellPricesOfCatalogueItemsAndBareRules) {
    auto& items = ItemLibrary::instance();
    struct Case {
        const char* id;
        int sell;
    } cases[] = {{"Energy9", 354},
                 {"GoldConversion7", 826},
                 {"magnifyingGlassHint", 80},
                 {"Staff_2", 100},
                 {"premium30", 0}};
    for (auto& c : cases) {
        const Item* item = items.getItemByName(c.id);
        // Stops the test on an unknown id, since the next line reads through the pointer.
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->getSellCost(), c.sell) << c.id;
    }
    // The expected values fit 118 per unit of premium cost (5 gives 590) and a fifth of a plain
    // cost with the fraction dropped: 99 / 5 is 19.8 and gives 19. Plain costs 4 and 5 lie on
    // either side of the first cost that sells for anything, giving 0 and 1.
    struct Rule {
        int cost;
        bool premium;
        int sell;
    } rules[] = {{1, true, 118},  {5, true, 590},    {3, true, 354}, {4, false, 0},
                 {99, false, 19}, {999, false, 199}, {5, false, 1}};
    for (auto& r : rules)
        EXPECT_EQ(Item::sellCostOf(r.cost, r.premium), r.sell) << r.cost << " " << r.premium;
}

TEST_F(CatalogueTest, ItemLookupsPacksAndProperties) {
    auto& items = ItemLibrary::instance();
    EXPECT_EQ(items.getItemByName("energy10"), nullptr) << "ids are case-sensitive";
    const Pack* pack = items.getPackByName("premiumWithSunGemPack63");
    ASSERT_NE(pack, nullptr);
    // The size is asserted because the lines below index both entries; their order in the pack is
    // part of what is checked.
    ASSERT_EQ(pack->items.size(), 2u);
    EXPECT_EQ(pack->items[0].itemId, "premium63");
    EXPECT_EQ(pack->items[1].itemId, "Deed");
    EXPECT_EQ(pack->items[1].quantity, 3);

    auto ink = items.getItemsThatMatchProperty("type", "NGS");
    // Needed beside the next check, because all_of is true for an empty range.
    EXPECT_FALSE(ink.empty());
    EXPECT_TRUE(std::all_of(ink.begin(), ink.end(), [](const Item& i) { return i.type == "NGS"; }));
    EXPECT_EQ(items.getItemsThatMatchProperty("cost", "45").size(), 1u) << "numbers match their text";
    // A property that no item has gives an empty list, not an exception.
    EXPECT_TRUE(items.getItemsThatMatchProperty("colour", "red").empty());

    // A record with only an earned cost becomes a plain item, and converting it back puts the 250
    // in the earned cost again while the premium cost stays 0.
    persist::RemoteItem record;
    record.internalId = "oakBench";
    record.earnedCost = 250;
    Item gold = Item::fromRemoteItem(record);
    EXPECT_FALSE(gold.premium);
    EXPECT_EQ(gold.cost, 250);
    EXPECT_EQ(gold.toRemoteItem().earnedCost, 250);
    EXPECT_EQ(gold.toRemoteItem().premiumCost, 0);

    // Store entries are tied to catalogue items by id, so the entry is found again through the
    // item itself.
    items.setBuyableItems({{"premium30", 20, 499}});
    EXPECT_EQ(items.getBuyableItem(*items.getItemByName("premium30"))->salePercent, 20);
    // A second library beside the shared instance is refused by its constructor.
    EXPECT_THROW(ItemLibrary(), std::logic_error);
}

TEST_F(CatalogueTest, SaleListAnswersByIdFirstMatchWins) {
    auto& sales = SalesItemsLibrary::instance();
    // With no list set, -1 stands for "not on sale", so callers must not treat the result as a
    // price unchecked.
    EXPECT_EQ(sales.getSaleCost("lantern"), -1);
    EXPECT_FALSE(sales.isOnSale("lantern"));
    persist::RemoteItem a;
    a.internalId = "lantern";
    // Both entries carry the same id; the lookup gives the cost of the first, 3, and never reaches
    // the 9.
    sales.setSalesItems({{a, 3}, {a, 9}});
    EXPECT_TRUE(sales.isOnSale("lantern"));
    EXPECT_EQ(sales.getSaleCost("lantern"), 3);
}

TEST_F(CatalogueTest, ASalePriceIsAWholeNumberAboveZeroWithinRange) {
    // Fractions are cut, not rounded: 12.9 gives 12. Zero, negative, NaN and too large costs give
    // no price. The last row is the upper edge: 2147483647.5 lies above the largest int but is cut
    // to exactly that value, so a range check against the uncut cost would wrongly drop it.
    struct Case {
        double cost;
        std::optional<int> price;
    } cases[] = {{12.9, 12},
                 {1, 1},
                 {0, std::nullopt},
                 {-3, std::nullopt},
                 {std::nan(""), std::nullopt},
                 {1e12, std::nullopt},
                 {2147483647.5, 2147483647}};
    persist::RemoteItem item;
    item.internalId = "lantern";
    auto& sales = SalesItemsLibrary::instance();
    for (auto& c : cases) {
        SCOPED_TRACE(c.cost);
        // Replaces the whole list on each pass, so the cost of an earlier row cannot be the first
        // match.
        sales.setSalesItems({{item, c.cost}});
        EXPECT_EQ(sales.salePrice("lantern"), c.price);
        EXPECT_EQ(sales.salePrice("other"), std::nullopt);
    }
}

TEST_F(CatalogueTest, UnlockRulesAndNextAndLastSceneByAppeal) {
    auto& scenes = SceneLibrary::instance();
    // The bound is inclusive for the logged-in player: 74 still leaves the tea party locked and 75
    // opens it. At 21450 the last standard scene is open, so there is no next one, and a higher
    // appeal such as 99999 changes nothing.
    struct Case {
        int maxAppeal;
        const char* last;  // last appeal-unlocked standard scene
        const char* next;  // next locked standard scene ("" for none)
        size_t unlocked;
    } cases[] = {{0, "scnrabbithole", "scnteaparty", 1},    {74, "scnrabbithole", "scnteaparty", 1},
                 {75, "scnteaparty", "scnqueensgarden", 2}, {230, "scnqueensgarden", "scncroquetlawn", 3},
                 {21450, "scnstarthrone", "", 40},          {99999, "scnstarthrone", "", 40}};
    for (auto& c : cases) {
        // The unlock state follows the logged-in user, so each row needs its own login before the
        // library is asked.
        playerWithAppeal(c.maxAppeal);
        const Scene* last = scenes.getLastAppealUnlockedScene(std::string(SceneTypes::STANDARD));
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->internalID, c.last) << c.maxAppeal;
        const Scene* next = scenes.getNextLockedScene(std::string(SceneTypes::STANDARD));
        // The next scene is null once all standard scenes are open, hence the guard before reading
        // its id.
        EXPECT_EQ(next ? next->internalID : "", c.next) << c.maxAppeal;
        EXPECT_EQ(scenes.getUnlockedScenes().size(), c.unlocked) << c.maxAppeal;
    }
    // The bound of the appeal variant is strict.
    EXPECT_EQ(scenes.getLastAppealUnlockedSceneForAppeal(175)->internalID, "scnteaparty");
    // With strict bounds on both sides, a scene at exactly 175 is neither the last one below nor
    // the next one above. That is why scnqueensgarden, which the table places between these two
    // results, appears in neither.
    EXPECT_EQ(scenes.getNextLockedSceneByAppeal(175)->internalID, "scncroquetlawn");

    // Appeal 0 leaves the purchase as the only reason for scnwolfden to be open.
    playerWithAppeal(0, {"scnwolfden"});
    EXPECT_TRUE(scenes.isSceneUnlockedById("scnwolfden"));
    EXPECT_FALSE(scenes.isSceneUnlockedById("scnberrypatch"));
    EXPECT_FALSE(scenes.isSceneUnlockedById(""));
    // This call counts for the appeal and purchases passed in; the logged-in player has appeal 0
    // and does not limit it.
    EXPECT_EQ(scenes.getScenesUnlocked(300, {"scnwolfden"}), 5);
    EXPECT_EQ(scenes.getLatestUnlockedChapter(), 3);
}

TEST_F(CatalogueTest, SceneLookupsAndDerivedValues) {
    auto& scenes = SceneLibrary::instance();
    // Lookup by id ignores case, while getSceneType needs the exact id: the same upper-case text
    // finds a scene here but has no type below.
    const Scene* s = scenes.getSceneById("SCNRABBITHOLE");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->internalID, "scnrabbithole");
    EXPECT_FALSE(scenes.getSceneType("SCNRABBITHOLE").has_value());
    EXPECT_EQ(scenes.getSceneType("scnrabbithole"), std::string("standard"));
    EXPECT_EQ(s->energy, 10);
    EXPECT_EQ(s->findCount, 12);
    // The key is the id in upper case with _SCENE appended.
    EXPECT_EQ(s->assetKey(), "SCNRABBITHOLE_SCENE");
    EXPECT_EQ(scenes.getScenesByChapter("standard", 2).size(), 4u);
    EXPECT_TRUE(scenes.getScenesByChapter("nosuch", 1).empty());
    EXPECT_EQ(std::string(scenes.getChapterDetails(2).attribute("display").as_string()), "CHAPTER_2_TITLE");

    // Nothing counts before the first mastery level, so 19999 points still give 0. From there the
    // fraction shows the way to the next level: 35000 is half way from level 1 to level 2 and
    // gives 1.5. Progress stops at 5.
    struct Progress {
        double points;
        double progress;
    } progress[] = {{0, 0}, {19999, 0}, {20000, 1}, {35000, 1.5}, {400000, 5}, {900000, 5}};
    for (auto& p : progress) EXPECT_DOUBLE_EQ(s->getMasteryProgress(p.points), p.progress) << p.points;
    // The same 35000 points as in the table, but the level drops the fraction: 1.5 becomes 1.
    EXPECT_EQ(s->getCurrentLevel(35000), 1);
    EXPECT_EQ(Scene::getAnchorBonusValue(1), 0);
    EXPECT_EQ(Scene::getAnchorBonusValue(5), 1000);
    EXPECT_EQ(SceneLibrary::getMaxScore(3, 100), 600);
}

TEST_F(CatalogueTest, LoadsOnceUntilDisposedAndReadsEverySection) {
    auto& scenes = SceneLibrary::instance();
    pugi::xml_document other;
    // Covers the section layouts the loader has to read: standard and premium scenes sit inside a
    // chapter element, the versus scene directly under its section.
    ASSERT_TRUE(other.load_string(
        "<Scenes><Standard><SceneChapter order='1'><Scene name='scnalpha_a' chapter='1' appealCost='0'/>"
        "</SceneChapter></Standard><Versus><Scene name='scnduel' chapter='1' appealCost='5'/></Versus>"
        "<Premium><SceneChapter order='1'><Scene name='scngilded' chapter='1' "
        "appealCost='-1'/></SceneChapter>"
        "</Premium></Scenes>"));
    scenes.loadSceneXml(other);
    EXPECT_EQ(scenes.getSceneById("scnduel"), nullptr) << "a second load changes nothing";
    // Forgets the loaded scenes and also lifts the load-once guard; without it the next load would
    // be ignored like the one above.
    scenes.dispose();
    scenes.loadSceneXml(other);
    EXPECT_NE(scenes.getSceneById("scnduel"), nullptr);
    ASSERT_NE(scenes.getSceneById("scngilded"), nullptr);
    EXPECT_TRUE(scenes.getSceneById("scngilded")->isPremium());

    // Appeal 10 is above the costs of both scenes, 5 and -1, so a comparison of cost alone would
    // open them. Only scnalpha_a may count.
    playerWithAppeal(10);
    auto unlocked = scenes.getUnlockedScenes();
    ASSERT_EQ(unlocked.size(), 1u) << "versus scenes and unbought premium scenes are never unlocked";
    playerWithAppeal(10, {"scngilded"});
    EXPECT_EQ(scenes.getUnlockedScenes().size(), 2u);
}

TEST_F(CatalogueTest, ExpansionPricesForPlotCounts) {
    // Prices depend on the number of plots owned. With 80 rows counted from zero, 79 is the last,
    // so 80 and 200 keep its prices instead of running off the table.
    struct Case {
        int owned, gems, coins, crowns, roses;
    } cases[] = {{0, 0, 0, 0, 0},
                 {16, 1, 300, 4, 2},
                 {79, 30, 9600, 50, 33},
                 {80, 30, 9600, 50, 33},
                 {200, 30, 9600, 50, 33}};
    for (auto& c : cases) {
        ExpansionRequirements req(c.owned);
        EXPECT_EQ(req.gems, c.gems) << c.owned;
        EXPECT_EQ(req.coins, c.coins) << c.owned;
        EXPECT_EQ(req.crowns, c.crowns) << c.owned;
        EXPECT_EQ(req.roses, c.roses) << c.owned;
    }
    auto& lib = ExpansionLibrary::instance();
    EXPECT_EQ(lib.rowCount(), 80u);
    // The argument counts from zero while the plot field counts from one, so 1 gives plot 2.
    EXPECT_EQ(lib.getExpansionByPlotNumber(1).plot, 2);
    // Matches come in table order, so the front one is the first plot at the top rose price.
    EXPECT_EQ(lib.getExpansionsThatMatchProperty("roseCost", 33).front().plot, 49);
}

TEST_F(CatalogueTest, StaffingPositionsPerLandmark) {
    auto& staffing = StaffingLibrary::instance();
    struct Case {
        const char* tile;
        int index;
        int positions;
    } cases[] = {
        {"teapotHouse", 0, 1}, {"castleTower", 1, 2}, {"lighthouse", 4, 3}, {"starObservatory", 9, 4}};
    for (auto& c : cases) {
        EXPECT_EQ(staffing.getIndexForTileId(c.tile), c.index) << c.tile;
        auto landmark = staffing.getPositionsForTileId(c.tile);
        // The positions are child elements of the landmark's XML node, and they are counted by
        // walking the range.
        int n = static_cast<int>(
            std::distance(landmark.children("Position").begin(), landmark.children("Position").end()));
        EXPECT_EQ(n, c.positions) << c.tile;
    }
    // Staff items are numbered from one and landmarks from zero: castleTower has index 1 and
    // belongs to Staff_2.
    EXPECT_NE(ItemLibrary::instance().getItemByName(
                  "Staff_" + std::to_string(staffing.getIndexForTileId("castleTower") + 1)),
              nullptr);
    // An unknown tile gives -1. Check for it before building an item id, because -1 + 1 would ask
    // for Staff_0.
    EXPECT_EQ(staffing.getIndexForTileId("bakery"), -1);
    EXPECT_EQ(staffing.getDescriptionOfLandmark("bakery"), "");
    // The result is a text key made from the tile id, not the finished text.
    EXPECT_EQ(staffing.getDescriptionOfLandmark("castleTower"), "castleTower_DESCRIPTION");

    persist::StaffingRequirement added;
    added.id = 9;
    staffing.addRequirement(added);
    persist::StaffingRequirement fresh;
    fresh.id = 3;
    staffing.setReqs(std::vector<persist::StaffingRequirement>{fresh});
    EXPECT_EQ(staffing.getRequirementById(9), nullptr) << "setting the list replaces what was added";
    EXPECT_NE(staffing.getRequirementById(3), nullptr);
}

TEST_F(CatalogueTest, LevelTableOfTheSampleData) {
    auto& um = model::UserManager::instance();
    ASSERT_EQ(um.levelReqs().levels().size(), 61u);
    // Table levels run from 0 to 60 and each starts at its own xp: 199 is still level 0 and 200 is
    // level 1. Negative xp lies below the table and gives -1, while any amount from 328310 up
    // stays at 60.
    struct Case {
        double xp;
        int tableLevel;
    } cases[] = {{-1, -1},   {0, 0},      {199, 0},     {200, 1},     {499, 1}, {7520, 9},
                 {8810, 10}, {10300, 11}, {328309, 59}, {328310, 60}, {1e9, 60}};
    for (auto& c : cases) EXPECT_EQ(um.getLevelForXp(c.xp), c.tableLevel) << c.xp;
    // A level past the end is held at the last row, so 61 gives the xp of level 60, whereas
    // getLevel(61) below does not clamp and gives no value.
    EXPECT_EQ(um.getXpForLevel(61), 328310);
    EXPECT_EQ(um.getXpForLevel(2), 500);
    EXPECT_FALSE(um.levelReqs().getLevel(61).has_value());
}

}  // namespace
}  // namespace qlm::data

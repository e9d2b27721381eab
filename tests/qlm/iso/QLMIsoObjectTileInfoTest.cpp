/*
 * Checks how an object's description is read from an XML element and what is derived from it: its
 * sell price and the item record made for it. Most cases go through parse(), which wraps a string
 * of attributes in an element; the price cases construct the info directly. Display name and
 * description are looked up as string ids, so the fixture loads a small string table first.
 */
#include "qlm/iso/QLMIsoObjectTileInfo.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

#include "com/tarnwick/utils/Localization.h"
#include "support/FreshState.h"

namespace {

using qlm::iso::QLMIsoObjectTileInfo;

class QLMIsoObjectTileInfoTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        pugi::xml_document strings;
        ASSERT_TRUE(
            strings.load_string("<Strings context='en-us'><String id='TEAPOT_NAME'>Teapot House</String>"
                                "<String id='TEAPOT_DESC'>Tea for the realm</String></Strings>"));
        tarnwick::utils::Localization::instance().loadXML(strings.document_element());
    }

    // The description of one element written with the given attributes.
    std::shared_ptr<QLMIsoObjectTileInfo> parse(const std::string& attributes) {
        doc.reset();
        EXPECT_TRUE(doc.load_string(("<IsoTile internalId='thing' " + attributes + "/>").c_str()));
        return QLMIsoObjectTileInfo::Parse("object", doc.first_child());
    }

    // Owns the nodes handed to Parse. Each call of parse() clears those of the call before.
    pugi::xml_document doc;
};

TEST_F(QLMIsoObjectTileInfoTest, ReadsEveryAttributeOfTheElement) {
    auto info = parse(
        "displayName='TEAPOT_NAME' description='TEAPOT_DESC' level='5' cost='12' premium='yes' "
        "appeal='150' xp='30' seconds='3600' width='2' depth='3' subgroups='beacon,building' friends='4' "
        "value='scene7' lockedCost='9' skipCost='6' type='ISS'");
    EXPECT_EQ(info->typeId(), "object");
    EXPECT_EQ(info->tileId(), "thing");
    EXPECT_EQ(info->display(), "Teapot House");
    EXPECT_EQ(info->description(), "Tea for the realm");
    // Levels are written from 1 but kept from 0, so 5 is read as 4. The "level" property further
    // down shows the same lowered number as text.
    EXPECT_EQ(info->level(), 4);
    EXPECT_EQ(info->cost(), 12);
    EXPECT_TRUE(info->premium());
    EXPECT_EQ(info->appeal(), 150);
    EXPECT_EQ(info->xp(), 30);
    EXPECT_EQ(info->secondsToBuild(), 3600);
    EXPECT_EQ(info->width(), 2);
    EXPECT_EQ(info->depth(), 3);
    EXPECT_TRUE(info->belongsToSubgroup("beacon"));
    EXPECT_TRUE(info->belongsToSubgroup("building"));
    EXPECT_EQ(info->friends(), 4);
    EXPECT_EQ(info->requiredScenePurchase(), "scene7");
    EXPECT_EQ(info->lockedCost(), 9);
    EXPECT_EQ(info->skipCost(), 6);
    EXPECT_EQ(info->property("level"), "4");
}

TEST_F(QLMIsoObjectTileInfoTest, AbsentAndMalformedAttributesReadAsTheirDefaults) {
    auto info = parse("cost='lots' width='0' depth='-1'");
    // A missing level counts as 0 and is lowered by one like any other, which gives -1.
    EXPECT_EQ(info->level(), -1);
    EXPECT_EQ(info->cost(), 0);
    EXPECT_FALSE(info->premium());
    // Sizes of 0 or less are raised to 1, so an object covers at least one cell.
    EXPECT_EQ(info->width(), 1);
    EXPECT_EQ(info->depth(), 1);
    // Without the attribute there is one empty subgroup, not an empty list; code that counts
    // subgroups must expect this.
    EXPECT_EQ(info->subgroups(), std::vector<std::string>{""});
    EXPECT_EQ(info->requiredScenePurchase(), "");
    EXPECT_EQ(info->friends(), 0);
}

TEST_F(QLMIsoObjectTileInfoTest, OnlyLowerCaseYesIsPremium) {
    const struct {
        const char* text;
        bool premium;
    } cases[] = {{"yes", true}, {"Yes", false}, {"true", false}, {"no", false}, {"", false}};
    // The comparison is exact, so other spellings and an empty value leave the object priced in
    // gold.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse(std::string("premium='") + c.text + "'")->premium(), c.premium);
    }
}

TEST_F(QLMIsoObjectTileInfoTest, ValueZeroAloneMeansNoRequiredScene) {
    const struct {
        const char* value;
        const char* scene;
        const char* itemType;
    } cases[] = {{"0", "", "ISO"}, {"00", "00", "ILS"}, {"scene3", "scene3", "ILS"}};
    // The test is on the text "0", not on its number, so "00" still names a scene. A required
    // scene also changes the type of the item record from "ISO" to "ILS".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto info = parse(std::string("value='") + c.value + "'");
        EXPECT_EQ(info->requiredScenePurchase(), c.scene);
        EXPECT_EQ(info->createItemFromTileInfo().type, c.itemType);
    }
}

TEST_F(QLMIsoObjectTileInfoTest, ASpaceAfterACommaStaysInTheNextSubgroup) {
    // The list is split at the comma without trimming, so the second name keeps its leading space
    // and must be asked for with it.
    auto info = parse("subgroups='beacon, decoration'");
    EXPECT_TRUE(info->belongsToSubgroup("beacon"));
    EXPECT_FALSE(info->belongsToSubgroup("decoration"));
    EXPECT_TRUE(info->belongsToSubgroup(" decoration"));
}

TEST_F(QLMIsoObjectTileInfoTest, SellPricesAreAFifthOfGoldAndOneHundredEighteenGoldARose) {
    const struct {
        int cost;
        bool premium;
        int sell;
    } cases[] = {{7, false, 1},  {4, false, 0}, {5, true, 590},
                 {1, true, 118}, {0, true, 0},  {250, false, 50}};
    // Gold divides by 5 and drops the rest: 7 gives 1 and 4 gives 0. Roses multiply by 118 and pay
    // out in gold: 5 gives 590.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cost) + (c.premium ? " roses" : " gold"));
        QLMIsoObjectTileInfo info("object", "x", "X", "", 1, c.cost, c.premium, 0, 0, 0);
        EXPECT_EQ(info.getSellCost(), c.sell);
    }
}

TEST_F(QLMIsoObjectTileInfoTest, TheItemRecordCarriesThePriceInItsCurrency) {
    const struct {
        int cost;
        bool premium;
        int earned, premiumCost;
        bool recordPremium;
    } cases[] = {{20, false, 20, 0, false}, {5, true, 0, 5, true}, {0, true, 0, 0, false}};
    // The cost goes into one of two fields, and the other stays 0. The record's premium() follows
    // the rose price, so a premium object that costs 0 yields a record that is not premium.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cost) + (c.premium ? " roses" : " gold"));
        QLMIsoObjectTileInfo info("object", "bench", "Bench", "A bench", 3, c.cost, c.premium, 5, 2, 0);
        auto item = info.createItemFromTileInfo();
        EXPECT_EQ(item.internalId, "bench");
        EXPECT_EQ(item.displayName, "Bench");
        // The constructor lowers the level just as parsing does: 3 becomes 2.
        EXPECT_EQ(item.level, 2);
        EXPECT_EQ(item.type, "ISO");
        EXPECT_EQ(item.earnedCost, c.earned);
        EXPECT_EQ(item.premiumCost, c.premiumCost);
        EXPECT_EQ(item.premium(), c.recordPremium);
    }
}

}  // namespace

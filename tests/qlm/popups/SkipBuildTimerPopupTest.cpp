/*
 * Checks the popup that offers to finish a building at once for its skip price, with text lookups
 * on the built popup and no rendering. The fixture's SetUp loads a small string table on top of
 * the shared one's work, and library() supplies a description whose figures all differ. One test
 * reads the texts from that description, one builds the popup from a town catalogue entry instead,
 * and the last hands a factory to the shared closing check.
 */
#include "qlm/popups/SkipBuildTimerPopup.h"

#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/popups/TownObjectOfferFixture.h"

using qlm::popups::SkipBuildTimerPopup;

namespace {

class SkipBuildTimerPopupTest : public qlmtest::TownObjectOfferFixture {
protected:
    void SetUp() override {
        TownObjectOfferFixture::SetUp();
        pugi::xml_document strings;
        strings.load_string(
            "<Strings context='en-us'><String id='BUILD_NOW_POPUP_TITLE'>Build now</String>"
            "<String id='BUILD_NOW_POPUP_BODY'>Finish it for</String><String id='BTN_BUY'>Buy</String>"
            "<String id='LIBRARY_NAME'>Library</String></Strings>");
        tarnwick::utils::Localization::instance().loadXML(strings);
    }
    // The skip price has four digits so that a thousands separator would show, and differs from
    // the locked price of 14 so that a mix-up fails.
    static qlm::data::TownObjectInfo library() {
        qlm::data::TownObjectInfo i;
        i.id = "Library";
        i.display = "Library";
        i.level = 6;
        i.lockedCost = 14;
        i.skipCost = 1250;
        i.secondsToBuild = 3600;
        return i;
    }
};

}  // namespace

TEST_F(SkipBuildTimerPopupTest, ShowsTheFinishNowPriceAsPlainDigitsAndNoLevel) {
    SkipBuildTimerPopup p(library());
    EXPECT_EQ(textOf(p, "Locked_txt"), "Build now");
    EXPECT_EQ(textOf(p, "LockedLevel_txt"), "");
    EXPECT_EQ(textOf(p, "Purchase_txt"), "Finish it for");
    EXPECT_EQ(textOf(p, "cost_txt"), "1250") << "the skip price, not the locked price, without separators";
    EXPECT_EQ(textOf(p, "Iso_txt"), "Library");
    EXPECT_EQ(p.buyBtn()->buttonText()->text(), "Buy");
    EXPECT_FALSE(p.choice());
    p.dispose();
}

TEST_F(SkipBuildTimerPopupTest, TakesTheTownCataloguesDescription) {
    // The last argument, 75, must arrive as skipCost, and the 3 after the empty list as friends.
    qlm::iso::QLMIsoObjectTileInfo tile("LANDMARK", "Library", "LIBRARY_NAME", "", 7, 900, false, 40, 20,
                                        3600, 2, 2, {}, 3, "", 14, 75);
    SkipBuildTimerPopup p(tile);
    EXPECT_EQ(p.info().id, "Library");
    EXPECT_EQ(p.info().skipCost, 75);
    EXPECT_EQ(p.info().friends, 3);
    EXPECT_EQ(textOf(p, "cost_txt"), "75");
    p.dispose();
}

TEST_F(SkipBuildTimerPopupTest, ChoiceAfterEachWayOfClosingAndTheBuildingDrawnOnce) {
    // The factory lambda needs no capture because library() is static.
    closeEachWay<SkipBuildTimerPopup>(
        [] { return std::make_shared<SkipBuildTimerPopup>(library()); }, "Library",
        [](SkipBuildTimerPopup& p) { EXPECT_FLOAT_EQ(p.child("backgroundFadeLayer")->alpha(), 0.44f); });
}

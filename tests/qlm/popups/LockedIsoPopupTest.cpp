/*
 * Checks the texts of the locked town object popup before it reaches a stage, then hands the
 * closing cases to the shared offer fixture.
 */
#include "qlm/popups/LockedIsoPopup.h"

#include "qlm/popups/TownObjectOfferFixture.h"

using qlm::popups::LockedIsoPopup;

namespace {

class LockedIsoPopupTest : public qlmtest::TownObjectOfferFixture {
protected:
    static qlm::data::TownObjectInfo info() {
        qlm::data::TownObjectInfo i;
        i.id = "Gazebo";
        i.display = "Gazebo";
        i.level = 6;
        i.lockedCost = 14;
        return i;
    }
};

}  // namespace

TEST_F(LockedIsoPopupTest, WritesTheLevelOneAboveTheIndexAndTheRosePrice) {
    LockedIsoPopup p(info());
    // The data's level counts from zero, so 6 is written as 7.
    EXPECT_EQ(textOf(p, "LockedLevel_txt"), "LEVEL:7");
    EXPECT_EQ(textOf(p, "cost_txt"), "14");
    EXPECT_EQ(textOf(p, "Iso_txt"), "Gazebo");
    EXPECT_EQ(p.buyBtn()->buttonText()->text(), "Buy");
    EXPECT_TRUE(log->made.empty()) << "the icon waits for the stage";
    p.dispose();
    EXPECT_EQ(log->disposed, 0) << "no icon to release before the stage";
}

TEST_F(LockedIsoPopupTest, ChoiceAfterEachWayOfClosingAndTheIconMadeOnce) {
    // The helper takes a maker instead of a finished popup, so it can build one whenever it needs
    // it.
    closeEachWay<LockedIsoPopup>([] { return std::make_shared<LockedIsoPopup>(info()); }, "Gazebo");
}

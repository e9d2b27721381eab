/*
 * Checks the list of unlocked landmarks, the refusal of a second tracker, and the lookup that
 * tells whether the current player has a landmark. The tracker is a singleton, and isPlaced()
 * reads the player from UserManager, so the user has to be set first.
 */
#include "qlm/iso/LandmarkTracker.h"

#include <gtest/gtest.h>

#include "qlm/model/UserManager.h"
#include "support/FreshState.h"

namespace qlm::iso {
namespace {

class LandmarkTrackerTest : public qlmtest::FreshState {};

persist::RemoteItem itemOf(const std::string& id) {
    persist::RemoteItem item;
    item.internalId = id;
    return item;
}

TEST_F(LandmarkTrackerTest, UnlockingKeepsOrderAndDuplicatesAndASecondTrackerIsRefused) {
    auto& tracker = LandmarkTracker::instance();
    tracker.unlockLandmark("tower");
    tracker.unlockLandmark("well");
    tracker.unlockLandmark("tower");
    EXPECT_EQ(tracker.unlocked(), (std::vector<std::string>{"tower", "well", "tower"}));
    EXPECT_TRUE(tracker.isUnlocked("well"));
    EXPECT_FALSE(tracker.isUnlocked("mill"));
    try {
        // instance() has already made the one tracker, so this constructor must throw; reaching
        // the next line is the failure.
        LandmarkTracker second;
        FAIL() << "a second tracker was made";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), LandmarkTracker::SINGLETON_ERROR);
    }
}

TEST_F(LandmarkTrackerTest, PlacedMeansInTheTownOrInTheSatchel) {
    // With no user set the answer is false rather than an error.
    EXPECT_FALSE(LandmarkTracker::instance().isPlaced("tower")) << "no player";
    model::User user;
    persist::UserTownTile placed;
    placed.isoTile = persist::RemoteIsoTile{};
    placed.isoTile->item = itemOf("tower");
    user.townTiles.push_back(placed);
    // An item in the satchel counts as placed although no town tile carries it.
    persist::UserItem kept;
    kept.quantity = 1;
    kept.item = itemOf("well");
    user.items.push_back(kept);
    model::UserManager::instance().setUser(user);
    struct Case {
        const char* id;
        bool placed;
    } cases[] = {{"tower", true}, {"well", true}, {"mill", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(LandmarkTracker::instance().isPlaced(c.id), c.placed);
    }
}

}  // namespace
}  // namespace qlm::iso

/*
 * Pins the text of the keys whose value is not simply their name, and the size and ends of the
 * full list.
 */
#include "com/tarnwick/loading/AssetKeys.h"

#include <gtest/gtest.h>

#include <set>

namespace tarnwick::loading {
namespace {

TEST(AssetKeys, KeysWhoseTextDiffersFromTheirName) {
    EXPECT_EQ(AssetKeys::OPTIONS_UI, "OPTIONS");
    EXPECT_EQ(AssetKeys::ISO_TILE_OFFSETS, "ISO_TILE_POS_XML");
    EXPECT_EQ(AssetKeys::RAID_EVENT_XML, "RAID_EVENT_INFO");
    EXPECT_EQ(AssetKeys::QUEST_MALE, "QUEST_MALE_");
    EXPECT_EQ(AssetKeys::QUEST_FEMALE, "QUEST_FEMALE_");
    EXPECT_EQ(AssetKeys::WHITE_RABBIT, "WHITE_RABBIT_");
}

TEST(AssetKeys, EveryKeyIsDistinct) {
    std::set<std::string_view> seen(AssetKeys::ALL.begin(), AssetKeys::ALL.end());
    // Two keys with equal text would merge in the set and lower the count. Adding a key means
    // raising this number.
    EXPECT_EQ(seen.size(), 111u);
    EXPECT_EQ(AssetKeys::ALL.front(), AssetKeys::CONFIG);
    EXPECT_EQ(AssetKeys::ALL.back(), AssetKeys::MINIGAMES);
}

}  // namespace
}  // namespace tarnwick::loading

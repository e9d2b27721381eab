// One hidden-object scene of the scene catalogue: id, chapter, music, title, unlock appeal (-1 for a
// premium scene), rose price, ink per play, finds per play and the five mastery thresholds.
#pragma once

#include <array>
#include <string>

#include "qlm/persist/RemoteScene.h"

namespace qlm::data {

struct Scene {
    std::string internalID;
    int chapter = 0;
    std::string musicKey;
    std::string display;
    int appealCost = 0;
    int premiumCost = 0;
    int energy = 0;
    int findCount = 0;
    int level1 = 0, level2 = 0, level3 = 0, level4 = 0, level5 = 0;
    bool unlockWatched = false;

    bool isPremium() const { return appealCost == -1; }
    std::array<int, 5> masteryLevels() const { return {level1, level2, level3, level4, level5}; }
    double getMasteryProgress(double points) const;
    int getCurrentLevel(double points) const;
    static int getAnchorBonusValue(int level);
    std::string assetKey() const;
    std::string getThumbnailImagePath() const { return "art/hog/thumbnails/" + internalID + ".jpg"; }
    persist::RemoteScene toRemoteScene() const;
};

struct SceneTypes {
    static constexpr const char* STANDARD = "standard";
    static constexpr const char* DIFFERENCE = "difference";
    static constexpr const char* VERSUS = "versus";
    static constexpr const char* PREMIUM = "premium";
};

}  // namespace qlm::data

/*
 * Derives a scene's mastery level, asset key and server record from its catalogue fields.
 * Fractional progress is the base figure, and the current level is its whole part.
 */
#include "qlm/data/Scene.h"

#include <cctype>
#include <cmath>

namespace qlm::data {

double Scene::getMasteryProgress(double points) const {
    auto t = masteryLevels();
    int n = 0;
    for (int i = 0; i < 5; ++i)
        if (points >= t[static_cast<size_t>(i)]) n = i + 1;
    if (n == 0 || n == 5) return n;
    double lo = t[static_cast<size_t>(n - 1)], hi = t[static_cast<size_t>(n)];
    // Equal or falling thresholds would divide by zero or give a negative fraction, so the whole
    // level is returned.
    if (hi <= lo) return n;
    // With thresholds 100 and 300 for levels 1 and 2, 150 points give 1.25.
    return n + (points - lo) / (hi - lo);
}

int Scene::getCurrentLevel(double points) const {
    return static_cast<int>(std::floor(getMasteryProgress(points)));
}

int Scene::getAnchorBonusValue(int level) {
    switch (level) {
        case 2:
            return 200;
        case 3:
            return 500;
        case 4:
            return 800;
        case 5:
            return 1000;
        default:
            return 0;
    }
}

std::string Scene::assetKey() const {
    // Without an underscore find returns npos and the whole id is kept. "park_2" and "park_3" both
    // give "PARK_SCENE".
    std::string base = internalID.substr(0, internalID.find('_'));
    for (auto& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return base + "_SCENE";
}

persist::RemoteScene Scene::toRemoteScene() const {
    persist::RemoteScene r;
    r.chapter = chapter;
    r.energy = energy;
    r.appealCost = appealCost;
    r.premiumCost = premiumCost;
    r.findCount = findCount;
    r.level1 = level1;
    r.level2 = level2;
    r.level3 = level3;
    r.level4 = level4;
    r.level5 = level5;
    persist::RemoteItem item;
    item.internalId = internalID;
    r.item = item;
    return r;
}

}  // namespace qlm::data

// The level table, in file order. Table levels count from 0; the level shown to the player is the
// table level plus 1.
#pragma once

#include <optional>
#include <vector>

#include "qlm/model/Level.h"

namespace pugi {
class xml_node;
}

namespace qlm::model {

class LevelRequirements {
public:
    LevelRequirements() = default;
    // From a level document (root `Levels`, rows `Level` with `Level` and `Xp`).
    explicit LevelRequirements(const pugi::xml_node& document);

    // The level of the first row beyond the experience, minus 1; the last row's level when none is
    // beyond (0 for an empty table).
    int getLevelForXp(double xp) const;
    // The experience of the first row of that level; the last row's when there is none.
    int getXpForLevel(int level) const;
    std::optional<Level> getLevel(int level) const;
    const std::vector<Level>& levels() const { return _levels; }

private:
    std::vector<Level> _levels;
};

}  // namespace qlm::model

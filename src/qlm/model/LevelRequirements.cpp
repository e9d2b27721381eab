/*
 * Reads the rows once and answers each lookup by scanning from the front, so finding a level
 * relies on experience rising from row to row.
 */
#include "qlm/model/LevelRequirements.h"

#include <pugixml.hpp>

#include "qlm/data/XmlRoot.h"

namespace qlm::model {

LevelRequirements::LevelRequirements(const pugi::xml_node& document) {
    pugi::xml_node root = qlm::data::xmlRoot(document);
    for (auto e : root.children("Level"))
        _levels.push_back({e.attribute("Level").as_int(), e.attribute("Xp").as_int()});
}

// With levels 0, 1 and 2 beginning at 0, 100 and 250, an experience of 99 gives 0 and exactly 100
// gives 1.
int LevelRequirements::getLevelForXp(double xp) const {
    for (auto& row : _levels)
        if (row.xp > xp) return row.level - 1;
    return _levels.empty() ? 0 : _levels.back().level;
}

int LevelRequirements::getXpForLevel(int level) const {
    for (auto& row : _levels)
        if (row.level == level) return row.xp;
    return _levels.empty() ? 0 : _levels.back().xp;
}

std::optional<Level> LevelRequirements::getLevel(int level) const {
    for (auto& row : _levels)
        if (row.level == level) return row;
    return std::nullopt;
}

}  // namespace qlm::model

// One row of the level table: a table level and the experience at which it begins.
#pragma once

namespace qlm::model {

struct Level {
    int level = 0;
    int xp = 0;
};

}  // namespace qlm::model

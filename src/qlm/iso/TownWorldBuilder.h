// Turns the server's town records into the objects of a world: land expansions are left to the
// engine (they come in as owned blocks), a record without a finish date starts in its build
// state, and a record whose object the catalogue does not know is skipped with a warning so that
// the rest of the town still loads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "com/tarnwick/iso/IsoWorld.h"
#include "qlm/persist/UserTownTile.h"

namespace qlm::iso {

class QLMIsoObjectTile;

struct TownWorldBuilder {
    static constexpr std::string_view EXPANSION_ID = "Expansion";

    // The objects of the records, in record order, added to the world.
    static std::vector<std::shared_ptr<QLMIsoObjectTile>> addRecords(
        tarnwick::iso::IsoWorld& world, const std::vector<persist::UserTownTile>& records);

    // The seed of a town's scenery from its owner's id: the whole part, wrapped to 32 bits.
    static int32_t seedOf(double ownerId);
};

}  // namespace qlm::iso

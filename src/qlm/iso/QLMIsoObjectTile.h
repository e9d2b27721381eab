// A placed town object: the isometric tile with the time it was placed and its construction and
// staffing flags. The build controller sets and clears the flags; a copy keeps them.
#pragma once

#include <memory>
#include <optional>

#include "com/tarnwick/iso/IsoTile.h"
#include "runtime/amf/Value.h"

namespace qlm::iso {

class QLMIsoObjectTile : public tarnwick::iso::IsoTile {
public:
    using IsoTile::IsoTile;

    std::optional<rt::Date> timeCreated;
    // Placed but not finished: it is being built.
    bool inBuildState = false;
    // Built but waiting for the staff it needs.
    bool inFriendsRequiredState = false;

    std::shared_ptr<tarnwick::iso::IsoTile> clone() const override {
        return std::make_shared<QLMIsoObjectTile>(*this);
    }
};

}  // namespace qlm::iso

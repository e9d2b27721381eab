// A placed town object: the isometric tile with the time it was placed, its construction flag, the
// countdown of a building under construction and the staffing record of a beacon. A copy shares the
// countdown, so a moved building keeps counting. Paths are never flipped.
//
// XML: <IsoTile x z id [flipped="true"] [timeCreated="Mon Mar 3 09:05:07 GMT+0000 2014"]>; reading,
// any `flipped` attribute flips, and a `timeCreated` that is not a date is an error.
#pragma once

#include <memory>
#include <optional>

#include "com/tarnwick/iso/IsoTile.h"
#include "qlm/persist/StaffingRequirement.h"
#include "runtime/amf/Value.h"

namespace tarnwick::utils {
class ExtendedTimer;
}

namespace qlm::iso {

class QLMIsoObjectTile : public tarnwick::iso::IsoTile {
public:
    QLMIsoObjectTile(int x, int z, std::shared_ptr<tarnwick::iso::IsoTileInfo> info, bool flipped = false,
                     std::optional<rt::Date> timeCreated = std::nullopt, bool built = true);

    // When it was placed; cleared once construction completes.
    std::optional<rt::Date> timeCreated;
    // Placed but not finished: it is being built.
    bool inBuildState = false;
    // The running countdown of a building under construction, shared by copies.
    std::shared_ptr<tarnwick::utils::ExtendedTimer> buildTimer;
    std::optional<persist::StaffingRequirement> staffingRequirement;

    // The staff positions of the description; the positions the record fills (0 without one).
    int friendsRequired() const;
    int positionsFilled() const;
    // Built but waiting for the staff it needs.
    bool inFriendsRequiredState() const {
        return friendsRequired() > 0 && positionsFilled() < friendsRequired();
    }
    bool inStaffingState() const { return positionsFilled() < friendsRequired(); }

    // Takes the staffing catalogue's record for the object when it needs staff (none when the
    // catalogue has no record); otherwise leaves the record as it is.
    void updateStaffingRequirement();

    std::shared_ptr<tarnwick::iso::IsoTile> clone() const override;

    // A finished tile; the catalogue's error for an unknown id, std::invalid_argument for a
    // `timeCreated` that is not a date.
    static std::shared_ptr<QLMIsoObjectTile> parse(const pugi::xml_node& element);
    static pugi::xml_node toXml(const QLMIsoObjectTile& tile, pugi::xml_node parent);
};

}  // namespace qlm::iso

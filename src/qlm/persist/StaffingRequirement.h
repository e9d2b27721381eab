// The staffing state of one of the player's beacons: its help requests and bought positions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qlm/persist/BoughtStaff.h"
#include "qlm/persist/RemoteIsoTile.h"
#include "qlm/persist/UserHelpRequest.h"
#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct StaffingRequirement {
    int32_t id = 0;
    double userId = 0;
    std::optional<rt::Date> createdDate;
    std::optional<RemoteIsoTile> isoTile;
    std::vector<UserHelpRequest> helpRequests;
    std::vector<BoughtStaff> boughtStaff;

    static const rt::RecordType<StaffingRequirement>& recordType();

    // Distinct friends who said yes, over all help requests, plus the bought positions.
    int positionsFilled() const;
    // The first positive answer of each distinct friend, in request and answer order.
    std::vector<MessageCenterStaffingResponse> friendPositions() const;
    // The purchase of that position, or none.
    const BoughtStaff* getBoughtStatus(int position) const;
};

}  // namespace qlm::persist

/*
 * Describes the requirement in the form that lacks help requests and bought staff, so the number
 * of filled positions cannot be worked out from it.
 */
#include "qlm/persist/StaffingRequirementReverse.h"

namespace qlm::persist {

// The "Reverse" record name is distinct from StaffingRequirement's, which keeps the two layouts
// apart.
const rt::RecordType<StaffingRequirementReverse>& StaffingRequirementReverse::recordType() {
    static const rt::RecordType<StaffingRequirementReverse> type(
        "quillmere.persist.StaffingRequirementReverse",
        {
            rt::field("id", &StaffingRequirementReverse::id),
            rt::field("userId", &StaffingRequirementReverse::userId),
            rt::field("createdDate", &StaffingRequirementReverse::createdDate),
            rt::field("isoTile", &StaffingRequirementReverse::isoTile),
        });
    return type;
}

}  // namespace qlm::persist

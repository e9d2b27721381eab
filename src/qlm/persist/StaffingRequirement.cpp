/*
 * Describes a staffing requirement to the AMF runtime and works out from its help requests and
 * purchases which positions are filled.
 */
#include "qlm/persist/StaffingRequirement.h"

#include <set>

namespace qlm::persist {

const rt::RecordType<StaffingRequirement>& StaffingRequirement::recordType() {
    static const rt::RecordType<StaffingRequirement> type(
        "quillmere.persist.StaffingRequirement",
        {
            rt::field("id", &StaffingRequirement::id),
            rt::field("userId", &StaffingRequirement::userId),
            rt::field("createdDate", &StaffingRequirement::createdDate),
            rt::field("isoTile", &StaffingRequirement::isoTile),
            rt::field("helpRequests", &StaffingRequirement::helpRequests),
            rt::field("boughtStaff", &StaffingRequirement::boughtStaff),
        });
    return type;
}

}  // namespace qlm::persist

namespace qlm::persist {

std::vector<MessageCenterStaffingResponse> StaffingRequirement::friendPositions() const {
    std::vector<MessageCenterStaffingResponse> out;
    std::set<std::string> seen;
    // The answer is tested before the id is inserted, so a refusal does not mark a friend as seen.
    // With answers A no, A yes, B yes, A yes, the result is A's first yes and then B's.
    for (auto& request : helpRequests)
        for (auto& response : request.messageCenterResponses)
            if (response.response && seen.insert(response.receiverId).second) out.push_back(response);
    return out;
}

// Rebuilds the friend list on each call. Two distinct friends and one purchase give 3; purchases
// are counted as they stand, without removing duplicates.
int StaffingRequirement::positionsFilled() const {
    return static_cast<int>(friendPositions().size() + boughtStaff.size());
}

// Returns a pointer into boughtStaff, valid only while that vector is unchanged. The first entry
// for the position wins.
const BoughtStaff* StaffingRequirement::getBoughtStatus(int position) const {
    for (auto& bought : boughtStaff)
        if (bought.staffPosition == position) return &bought;
    return nullptr;
}

}  // namespace qlm::persist

/*
 * Describes a help request to the AMF runtime, including the typed answers that
 * StaffingRequirement::friendPositions walks.
 */
#include "qlm/persist/UserHelpRequest.h"

namespace qlm::persist {

// Of the two answer lists, messageCenterResponses has typed elements and helpResponses holds raw
// runtime values; only the typed one counts towards filled positions.
const rt::RecordType<UserHelpRequest>& UserHelpRequest::recordType() {
    static const rt::RecordType<UserHelpRequest> type(
        "quillmere.persist.UserHelpRequest",
        {
            rt::field("id", &UserHelpRequest::id),
            rt::field("requirementId", &UserHelpRequest::requirementId),
            rt::field("createdDate", &UserHelpRequest::createdDate),
            rt::field("notifyU", &UserHelpRequest::notifyU),
            rt::field("staffPosition", &UserHelpRequest::staffPosition),
            rt::field("helpResponses", &UserHelpRequest::helpResponses),
            rt::field("messageCenterResponses", &UserHelpRequest::messageCenterResponses),
        });
    return type;
}

}  // namespace qlm::persist

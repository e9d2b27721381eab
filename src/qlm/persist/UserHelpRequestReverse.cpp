/*
 * Describes the received form of a help request to the AMF runtime.
 */
#include "qlm/persist/UserHelpRequestReverse.h"

namespace qlm::persist {

// Here the request holds its requirement, whereas StaffingRequirement holds its requests; the
// separate type lets both nest by value without a cycle.
const rt::RecordType<UserHelpRequestReverse>& UserHelpRequestReverse::recordType() {
    static const rt::RecordType<UserHelpRequestReverse> type(
        "quillmere.persist.UserHelpRequestReverse",
        {
            rt::field("id", &UserHelpRequestReverse::id),
            rt::field("createdDate", &UserHelpRequestReverse::createdDate),
            rt::field("requirement", &UserHelpRequestReverse::requirement),
        });
    return type;
}

}  // namespace qlm::persist

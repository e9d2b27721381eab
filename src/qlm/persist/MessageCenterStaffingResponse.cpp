/*
 * Gives the staffing answer its own record name and field table, apart from those of
 * MessageCenter, and converts loose values into it.
 */
#include "qlm/persist/MessageCenterStaffingResponse.h"

namespace qlm::persist {

const rt::RecordType<MessageCenterStaffingResponse>& MessageCenterStaffingResponse::recordType() {
    // The field names equal those of MessageCenter, but `senderId` and `receiverId` bind text
    // members here and real numbers there. The two tables are therefore not interchangeable, and a
    // field added to one does not appear in the other.
    static const rt::RecordType<MessageCenterStaffingResponse> type(
        "quillmere.persist.MessageCenterStaffingResponse",
        {
            rt::field("id", &MessageCenterStaffingResponse::id),
            rt::field("senderId", &MessageCenterStaffingResponse::senderId),
            rt::field("receiverId", &MessageCenterStaffingResponse::receiverId),
            rt::field("createdDate", &MessageCenterStaffingResponse::createdDate),
            rt::field("respondedDate", &MessageCenterStaffingResponse::respondedDate),
            rt::field("response", &MessageCenterStaffingResponse::response),
            rt::field("messageType", &MessageCenterStaffingResponse::messageType),
            rt::field("specificEntity", &MessageCenterStaffingResponse::specificEntity),
        });
    return type;
}

}  // namespace qlm::persist

namespace qlm::persist {

MessageCenterStaffingResponse MessageCenterStaffingResponse::toMessageCenterStaffingResponse(
    const rt::Value& source) {
    return rt::fromValue<MessageCenterStaffingResponse>(source);
}

}  // namespace qlm::persist

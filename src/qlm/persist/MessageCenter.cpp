/*
 * Describes a message entry as a table of named fields and turns a loosely typed value into one.
 * The conversion names only its target type, so the names in the table decide which properties of
 * the source are picked up.
 */
#include "qlm/persist/MessageCenter.h"

namespace qlm::persist {

const rt::RecordType<MessageCenter>& MessageCenter::recordType() {
    // The `specificEntity` entry binds a plain `rt::Value`, so its content keeps whatever kind the
    // message brought; code that reads it has to look at `messageType` first.
    static const rt::RecordType<MessageCenter> type(
        "quillmere.persist.MessageCenter", {
                                               rt::field("id", &MessageCenter::id),
                                               rt::field("senderId", &MessageCenter::senderId),
                                               rt::field("receiverId", &MessageCenter::receiverId),
                                               rt::field("createdDate", &MessageCenter::createdDate),
                                               rt::field("respondedDate", &MessageCenter::respondedDate),
                                               rt::field("response", &MessageCenter::response),
                                               rt::field("messageType", &MessageCenter::messageType),
                                               rt::field("specificEntity", &MessageCenter::specificEntity),
                                           });
    return type;
}

}  // namespace qlm::persist

namespace qlm::persist {

MessageCenter MessageCenter::toMessageCenter(const rt::Value& source) {
    return rt::fromValue<MessageCenter>(source);
}

}  // namespace qlm::persist

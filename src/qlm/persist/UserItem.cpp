/*
 * Describes an inventory entry to the AMF runtime, pairing a quantity with the full item
 * definition.
 */
#include "qlm/persist/UserItem.h"

namespace qlm::persist {

// The item is optional in the struct, so code that reads an entry has to test it before using the
// definition.
const rt::RecordType<UserItem>& UserItem::recordType() {
    static const rt::RecordType<UserItem> type("quillmere.persist.UserItem",
                                               {
                                                   rt::field("id", &UserItem::id),
                                                   rt::field("userId", &UserItem::userId),
                                                   rt::field("quantity", &UserItem::quantity),
                                                   rt::field("item", &UserItem::item),
                                               });
    return type;
}

}  // namespace qlm::persist

/*
 * Supplies the field table of the item definition that gift items, town objects and raid layout
 * tiles embed, so a change here affects how all of them carry their item.
 */
#include "qlm/persist/RemoteItem.h"

namespace qlm::persist {

const rt::RecordType<RemoteItem>& RemoteItem::recordType() {
    // `premium()` has no entry because it is worked out from `premiumCost` on each call: a price
    // of 0 gives false, 5 gives true. `value` binds text, so a caller that needs the amount must
    // convert it.
    static const rt::RecordType<RemoteItem> type("quillmere.persist.RemoteItem",
                                                 {
                                                     rt::field("id", &RemoteItem::id),
                                                     rt::field("internalId", &RemoteItem::internalId),
                                                     rt::field("displayName", &RemoteItem::displayName),
                                                     rt::field("earnedCost", &RemoteItem::earnedCost),
                                                     rt::field("premiumCost", &RemoteItem::premiumCost),
                                                     rt::field("value", &RemoteItem::value),
                                                     rt::field("level", &RemoteItem::level),
                                                     rt::field("type", &RemoteItem::type),
                                                     rt::field("description", &RemoteItem::description),
                                                 });
    return type;
}

}  // namespace qlm::persist

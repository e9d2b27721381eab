/*
 * Pairs GiftItem's wire names, here the same as the member names, with pointers to those members.
 * The static is built on the first call, and each call returns a reference to that one object.
 */
#include "qlm/persist/GiftItem.h"

namespace qlm::persist {

const rt::RecordType<GiftItem>& GiftItem::recordType() {
    static const rt::RecordType<GiftItem> type("quillmere.persist.GiftItem",
                                               {
                                                   rt::field("id", &GiftItem::id),
                                                   rt::field("start", &GiftItem::start),
                                                   rt::field("end", &GiftItem::end),
                                                   rt::field("item", &GiftItem::item),
                                               });
    return type;
}

}  // namespace qlm::persist

/*
 * Pairs the wire names of a bought position with the members of BoughtStaff, in one description
 * that later calls share.
 */
#include "qlm/persist/BoughtStaff.h"

namespace qlm::persist {

const rt::RecordType<BoughtStaff>& BoughtStaff::recordType() {
    // A function-local static is initialised once, even when several threads arrive together.
    static const rt::RecordType<BoughtStaff> type("quillmere.persist.BoughtStaff",
                                                  {
                                                      rt::field("id", &BoughtStaff::id),
                                                      rt::field("staffPosition", &BoughtStaff::staffPosition),
                                                      rt::field("createdDate", &BoughtStaff::createdDate),
                                                  });
    return type;
}

}  // namespace qlm::persist

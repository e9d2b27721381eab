/*
 * Holds the name table through which a raid event is read and written as a record, both dates
 * being optional.
 */
#include "qlm/persist/RaidEvent.h"

namespace qlm::persist {

const rt::RecordType<RaidEvent>& RaidEvent::recordType() {
    // The compiler checks the member pointers but not the texts beside them, so a misspelt name
    // would still build.
    static const rt::RecordType<RaidEvent> type("quillmere.persist.RaidEvent",
                                                {
                                                    rt::field("id", &RaidEvent::id),
                                                    rt::field("name", &RaidEvent::name),
                                                    rt::field("description", &RaidEvent::description),
                                                    rt::field("startDate", &RaidEvent::startDate),
                                                    rt::field("endDate", &RaidEvent::endDate),
                                                });
    return type;
}

}  // namespace qlm::persist

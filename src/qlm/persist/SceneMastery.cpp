/*
 * Describes SceneMastery to the AMF runtime by pairing its record name and field names with its
 * members.
 */
#include "qlm/persist/SceneMastery.h"

namespace qlm::persist {

// The scenes row holds whole RemoteScene records, not ids, so their layout comes from
// RemoteScene's own record type and a change there needs no edit here.
const rt::RecordType<SceneMastery>& SceneMastery::recordType() {
    static const rt::RecordType<SceneMastery> type("quillmere.persist.SceneMastery",
                                                   {
                                                       rt::field("id", &SceneMastery::id),
                                                       rt::field("userId", &SceneMastery::userId),
                                                       rt::field("scenes", &SceneMastery::scenes),
                                                       rt::field("points", &SceneMastery::points),
                                                       rt::field("sumPoints", &SceneMastery::sumPoints),
                                                   });
    return type;
}

}  // namespace qlm::persist

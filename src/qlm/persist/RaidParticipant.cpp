/*
 * Binds the eleven fields of a raid player's record to their names; RaidTownInstance keeps up to
 * six of these records and sums or searches them.
 */
#include "qlm/persist/RaidParticipant.h"

namespace qlm::persist {

const rt::RecordType<RaidParticipant>& RaidParticipant::recordType() {
    // Two different numbers identify things here: `id` belongs to this record, `userId` to the
    // player. Swapping their member pointers would still compile, both being int32_t.
    static const rt::RecordType<RaidParticipant> type(
        "quillmere.persist.RaidParticipant",
        {
            rt::field("id", &RaidParticipant::id),
            rt::field("pearlsSpent", &RaidParticipant::pearlsSpent),
            rt::field("buildingsRepaired", &RaidParticipant::buildingsRepaired),
            rt::field("appealRestored", &RaidParticipant::appealRestored),
            rt::field("firstResponder", &RaidParticipant::firstResponder),
            rt::field("entryLevel", &RaidParticipant::entryLevel),
            rt::field("seenResults", &RaidParticipant::seenResults),
            rt::field("lastVisit", &RaidParticipant::lastVisit),
            rt::field("userId", &RaidParticipant::userId),
            rt::field("entryRank", &RaidParticipant::entryRank),
            rt::field("raidTownInstanceId", &RaidParticipant::raidTownInstanceId),
        });
    return type;
}

}  // namespace qlm::persist

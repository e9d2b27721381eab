/*
 * Maps a raided town to its record fields and keeps its player slots, repair count and tiles in
 * step after a repair. The six slots are separate members because each has its own field name, so
 * `slot` turns an index into a member and the other methods loop over it. Reading goes through
 * `getPlayerByIndex`, which hides empty slots; writing uses the slot pointers directly.
 */
#include "qlm/persist/RaidTownInstance.h"

namespace qlm::persist {

const rt::RecordType<RaidTownInstance>& RaidTownInstance::recordType() {
    static const rt::RecordType<RaidTownInstance> type(
        "quillmere.persist.RaidTownInstance",
        {
            rt::field("id", &RaidTownInstance::id),
            rt::field("startDate", &RaidTownInstance::startDate),
            rt::field("endDate", &RaidTownInstance::endDate),
            rt::field("level", &RaidTownInstance::level),
            rt::field("repairsRemaining", &RaidTownInstance::repairsRemaining),
            rt::field("maxPlayers", &RaidTownInstance::maxPlayers),
            rt::field("raidEventId", &RaidTownInstance::raidEventId),
            rt::field("raidParticipant01", &RaidTownInstance::raidParticipant01),
            rt::field("raidParticipant02", &RaidTownInstance::raidParticipant02),
            rt::field("raidParticipant03", &RaidTownInstance::raidParticipant03),
            rt::field("raidParticipant04", &RaidTownInstance::raidParticipant04),
            rt::field("raidParticipant05", &RaidTownInstance::raidParticipant05),
            rt::field("raidParticipant06", &RaidTownInstance::raidParticipant06),
            rt::field("raidTownTiles", &RaidTownInstance::raidTownTiles),
            rt::field("townTiles", &RaidTownInstance::townTiles),
        });
    return type;
}

}  // namespace qlm::persist

namespace qlm::persist {

// Maps index 0 to 5 to slots 1 to 6 and gives null for any other index. The pointer leads to the
// member itself, so assigning through it changes the town.
std::optional<RaidParticipant>* RaidTownInstance::slot(int index) {
    switch (index) {
        case 0:
            return &raidParticipant01;
        case 1:
            return &raidParticipant02;
        case 2:
            return &raidParticipant03;
        case 3:
            return &raidParticipant04;
        case 4:
            return &raidParticipant05;
        case 5:
            return &raidParticipant06;
        default:
            return nullptr;
    }
}

const std::optional<RaidParticipant>* RaidTownInstance::slot(int index) const {
    // Without the cast this call would pick the const overload again and never end. The other
    // overload only takes addresses, and the result becomes a pointer to const again on return.
    return const_cast<RaidTownInstance*>(this)->slot(index);
}

// Empty slots add nothing: two players who spent 4 and 6 give 10.
int RaidTownInstance::pearlsSpent() const {
    int sum = 0;
    for (int i = 0; i < SLOTS; ++i)
        if (auto* p = getPlayerByIndex(i)) sum += p->pearlsSpent;
    return sum;
}

int RaidTownInstance::numPlayers() const {
    int n = 0;
    for (int i = 0; i < SLOTS; ++i)
        if (getPlayerByIndex(i)) ++n;
    return n;
}

const RaidParticipant* RaidTownInstance::getPlayerByIndex(int index) const {
    auto* s = slot(index);
    // Two checks in one: `s` is null for an index out of range, `*s` is false for an empty slot.
    // The result points into this town and sees later changes to the slot.
    return s && *s ? &**s : nullptr;
}

const RaidParticipant* RaidTownInstance::getPlayerByUserId(int userId) const {
    for (int i = 0; i < SLOTS; ++i)
        if (auto* p = getPlayerByIndex(i); p && p->userId == userId) return p;
    return nullptr;
}

bool RaidTownInstance::userAlreadyJoined(int userId) const {
    return getPlayerByUserId(userId) != nullptr;
}

void RaidTownInstance::addUserToRaid(const RaidParticipant& participant) {
    if (userAlreadyJoined(participant.userId)) return;
    // `s` is used below without a null check, which relies on SLOTS matching the cases in `slot`;
    // raising SLOTS alone would dereference null.
    for (int i = 0; i < SLOTS; ++i) {
        auto* s = slot(i);
        if (!*s) {
            *s = participant;
            return;
        }
    }
}

void RaidTownInstance::updateParticipant(const RaidParticipant& participant) {
    // A player who is not in the town yet is handed on to `addUserToRaid`, so a repair can also
    // bring in a new participant if a slot is free.
    if (!userAlreadyJoined(participant.userId)) {
        addUserToRaid(participant);
        return;
    }
    for (int i = 0; i < SLOTS; ++i) {
        auto* s = slot(i);
        if (*s && (*s)->id == participant.id) {
            *s = participant;
            return;
        }
    }
}

void RaidTownInstance::updateAfterRepair(const RaidParticipant& participant, const RaidTownTile& tile) {
    updateParticipant(participant);
    if (repairsRemaining > 0) repairsRemaining -= 1;
    // Iterates by reference so that the assignment reaches the list. The first tile with the same
    // id is replaced; without a match the list stays as it is.
    for (auto& t : townTiles)
        if (t.id == tile.id) {
            t = tile;
            break;
        }
}

int RaidTownInstance::completionPercentage() const {
    double repaired = 0;
    for (int i = 0; i < SLOTS; ++i)
        if (auto* p = getPlayerByIndex(i)) repaired += p->buildingsRepaired;
    double total = repaired + repairsRemaining;
    // Without this test 0 / 0 would give NaN, whose conversion to int is undefined.
    if (total == 0) return 0;
    // The cast cuts off the fraction: 3 repaired and 5 remaining give 37.5, returned as 37.
    return static_cast<int>(repaired / total * 100);
}

int RaidTownInstance::getHostUserId(int currentUserId) const {
    return raidParticipant01 ? raidParticipant01->userId : currentUserId;
}

}  // namespace qlm::persist

// One raided town with its six player slots (slot 1 is the host; empty slots are none) and tiles.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qlm/persist/RaidParticipant.h"
#include "qlm/persist/RaidTownTile.h"
#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct RaidTownInstance {
    double id = 0;
    std::optional<rt::Date> startDate;
    std::optional<rt::Date> endDate;
    double level = 0;
    double repairsRemaining = 0;
    double maxPlayers = 0;
    int32_t raidEventId = 0;
    std::optional<RaidParticipant> raidParticipant01;
    std::optional<RaidParticipant> raidParticipant02;
    std::optional<RaidParticipant> raidParticipant03;
    std::optional<RaidParticipant> raidParticipant04;
    std::optional<RaidParticipant> raidParticipant05;
    std::optional<RaidParticipant> raidParticipant06;
    std::vector<RaidTownTile> raidTownTiles;
    std::vector<RaidTownTile> townTiles;

    static const rt::RecordType<RaidTownInstance>& recordType();

    static constexpr int SLOTS = 6;
    int pearlsSpent() const;
    int numPlayers() const;
    // The participant of slot index + 1 (index 0 to 5), or none.
    const RaidParticipant* getPlayerByIndex(int index) const;
    const RaidParticipant* getPlayerByUserId(int userId) const;
    bool userAlreadyJoined(int userId) const;
    // Takes the first empty slot unless the player has joined already or every slot is full.
    void addUserToRaid(const RaidParticipant& participant);
    // Updates the participant, counts one repair less (never below 0) and replaces the repaired
    // tile in `townTiles`.
    void updateAfterRepair(const RaidParticipant& participant, const RaidTownTile& tile);
    // Repairs done as a whole percentage of all repairs; 0 when there are none at all.
    int completionPercentage() const;
    // Slot 1's user id, or the given current player's id when slot 1 is empty.
    int getHostUserId(int currentUserId) const;

private:
    std::optional<RaidParticipant>* slot(int index);
    const std::optional<RaidParticipant>* slot(int index) const;
    void updateParticipant(const RaidParticipant& participant);

public:
};

}  // namespace qlm::persist

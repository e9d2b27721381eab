// One player in a raid town instance.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct RaidParticipant {
    int32_t id = 0;
    int32_t pearlsSpent = 0;
    // Summed over the occupied slots by RaidTownInstance::completionPercentage as the repaired
    // part.
    int32_t buildingsRepaired = 0;
    int32_t appealRestored = 0;
    bool firstResponder = false;
    int32_t entryLevel = 0;
    bool seenResults = false;
    std::optional<rt::Date> lastVisit;
    // The player's number, by which RaidTownInstance finds a participant and decides whether
    // someone has joined already.
    int32_t userId = 0;
    int32_t entryRank = 0;
    int32_t raidTownInstanceId = 0;

    static const rt::RecordType<RaidParticipant>& recordType();
};

}  // namespace qlm::persist

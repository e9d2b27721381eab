/*
 * Enters 28 record types in one shared registry, so that incoming objects can be matched to C++
 * types by name. Each type brings its own name and fields through its `recordType`, which is why
 * this code repeats no strings. It has to run before records are exchanged with the server.
 */
#include "qlm/persist/RecordAliases.h"

#include "qlm/persist/BasicUser.h"
#include "qlm/persist/BoughtStaff.h"
#include "qlm/persist/Challenge.h"
#include "qlm/persist/ConsecutiveReward.h"
#include "qlm/persist/ErrorCodeCase.h"
#include "qlm/persist/GiftItem.h"
#include "qlm/persist/Marquee.h"
#include "qlm/persist/MessageCenter.h"
#include "qlm/persist/MessageCenterStaffingResponse.h"
#include "qlm/persist/QLMFriend.h"
#include "qlm/persist/RaidDefaultTownTile.h"
#include "qlm/persist/RaidEvent.h"
#include "qlm/persist/RaidParticipant.h"
#include "qlm/persist/RaidTownInstance.h"
#include "qlm/persist/RaidTownTile.h"
#include "qlm/persist/RemoteIsoTile.h"
#include "qlm/persist/RemoteItem.h"
#include "qlm/persist/RemoteScene.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/persist/SceneMastery.h"
#include "qlm/persist/Settings.h"
#include "qlm/persist/StaffingRequirement.h"
#include "qlm/persist/StaffingRequirementReverse.h"
#include "qlm/persist/Story.h"
#include "qlm/persist/UserHelpRequest.h"
#include "qlm/persist/UserHelpRequestReverse.h"
#include "qlm/persist/UserItem.h"
#include "qlm/persist/UserTownTile.h"

namespace qlm::persist {

// A new record type needs both its include and a line here. A type left out would not arrive
// typed, and fields built with `mapOrList` would then drop its elements, since they keep only
// objects of the expected record.
void registerRecordAliases() {
    auto& registry = rt::ClassAliasRegistry::instance();
    registry.registerClassAlias<ErrorCodeCase>();
    registry.registerClassAlias<Settings>();
    // Comes before RemoteIsoTile and GiftItem, which both hold an optional RemoteItem.
    registry.registerClassAlias<RemoteItem>();
    registry.registerClassAlias<UserItem>();
    registry.registerClassAlias<RemoteIsoTile>();
    registry.registerClassAlias<UserTownTile>();
    registry.registerClassAlias<RemoteScene>();
    registry.registerClassAlias<SceneMastery>();
    registry.registerClassAlias<Story>();
    registry.registerClassAlias<BasicUser>();
    registry.registerClassAlias<QLMFriend>();
    // The raid types run from the contained to the containing: the event, the layout tile that
    // holds it, the town tile that holds the layout tile, the participant, and last the town
    // instance that holds both tiles and participants.
    registry.registerClassAlias<RaidEvent>();
    registry.registerClassAlias<RaidDefaultTownTile>();
    registry.registerClassAlias<RaidTownTile>();
    registry.registerClassAlias<RaidParticipant>();
    registry.registerClassAlias<RaidTownInstance>();
    registry.registerClassAlias<MessageCenter>();
    registry.registerClassAlias<MessageCenterStaffingResponse>();
    registry.registerClassAlias<Challenge>();
    registry.registerClassAlias<BoughtStaff>();
    registry.registerClassAlias<UserHelpRequest>();
    registry.registerClassAlias<StaffingRequirement>();
    registry.registerClassAlias<StaffingRequirementReverse>();
    registry.registerClassAlias<UserHelpRequestReverse>();
    registry.registerClassAlias<GiftItem>();
    registry.registerClassAlias<ConsecutiveReward>();
    registry.registerClassAlias<Marquee>();
    registry.registerClassAlias<RemoteUser>();
}

}  // namespace qlm::persist

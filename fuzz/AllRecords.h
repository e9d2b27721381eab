// Every record type the game server and the publisher's platform send, for the targets and the seed maker
// that go through them all: `AllRecords::each(f)` calls `f.template operator()<R>()` for each record type R.
#pragma once

#include "com/halcyra/platform/dto/PlatformRecords.h"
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
#include "qlm/persist/RecordAliases.h"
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
#include "runtime/amf/RecordType.h"

namespace qlmfuzz {

template <class... R>
struct RecordTypes {
    template <class F>
    static void each(F&& f) {
        (f.template operator()<R>(), ...);
    }
};

using namespace qlm::persist;
using AllRecords = RecordTypes<
    BasicUser, BoughtStaff, Challenge, ConsecutiveReward, ErrorCodeCase, GiftItem, Marquee, MessageCenter,
    MessageCenterStaffingResponse, QLMFriend, RaidDefaultTownTile, RaidEvent, RaidParticipant,
    RaidTownInstance, RaidTownTile, RemoteIsoTile, RemoteItem, RemoteScene, RemoteUser, SceneMastery,
    Settings, StaffingRequirement, StaffingRequirementReverse, Story, UserHelpRequest, UserHelpRequestReverse,
    UserItem, UserTownTile, halcyra::platform::SharedUser, halcyra::platform::PlatformLoginResult,
    halcyra::platform::BuyableItem, halcyra::platform::ShareRedemption, halcyra::platform::OfferProvider>;

// Decodes the value as every record type, and encodes again what each decodes.
inline void decodeAsEveryRecord(const rt::Value& v) {
    AllRecords::each([&]<class R>() {
        (void)rt::isRecord<R>(v);
        (void)rt::toValue(rt::fromValue<R>(v));
    });
}

// Registers the class aliases of them all.
inline void registerAllRecordAliases() {
    qlm::persist::registerRecordAliases();
    halcyra::platform::registerPlatformAliases();
}

}  // namespace qlmfuzz

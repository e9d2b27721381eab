// Feeds untrusted values to the decoding of the server's records (the typed answers of the game
// server). The first byte picks how the value arrives: AMF3 (as on the wire, with every record's
// class alias registered) or JSON. Every record type decodes the value, each of its members and
// each element of a list, and what it decodes encodes again. Refusals may only be AmfError and
// JsonError; records decode leniently.
#include <cstdint>
#include <span>
#include <string_view>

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
#include "runtime/amf/AmfCodec.h"
#include "runtime/amf/AmfError.h"
#include "runtime/amf/RecordType.h"
#include "runtime/io/Json.h"

namespace {

using namespace qlm::persist;

template <class... R>
void decodeAs(const rt::Value& v) {
    ((void)rt::isRecord<R>(v), ...);
    ((void)rt::toValue(rt::fromValue<R>(v)), ...);
}

void decodeAll(const rt::Value& v) {
    decodeAs<BasicUser, BoughtStaff, Challenge, ConsecutiveReward, ErrorCodeCase, GiftItem, Marquee,
             MessageCenter, MessageCenterStaffingResponse, QLMFriend, RaidDefaultTownTile, RaidEvent,
             RaidParticipant, RaidTownInstance, RaidTownTile, RemoteIsoTile, RemoteItem, RemoteScene,
             RemoteUser, SceneMastery, Settings, StaffingRequirement, StaffingRequirementReverse, Story,
             UserHelpRequest, UserHelpRequestReverse, UserItem, UserTownTile>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (registerRecordAliases(), true);
    (void)registered;
    if (size < 1) return 0;
    std::span<const uint8_t> bytes(data + 1, size - 1);
    try {
        rt::Value v = (data[0] & 1) ? rt::Json::parseValue(std::string_view(
                                          reinterpret_cast<const char*>(bytes.data()), bytes.size()))
                                    : rt::AmfCodec::decode(bytes, rt::AmfFormat::Amf3);
        decodeAll(v);
        for (const auto& item : v.listItems()) decodeAll(item);
        if (v.isObject())
            for (const auto& [name, member] : v.asObject().members) decodeAll(member);
    } catch (const rt::AmfError&) {
    } catch (const rt::JsonError&) {
    }
    return 0;
}

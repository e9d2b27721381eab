/*
 * Describes RemoteUser to the AMF runtime as one record type name plus a table that pairs field
 * names in the data with pointers to members. The table is built on the first request and shared
 * from then on. Plain values, dates and ordinary lists go through rt::field, while the inventory,
 * the two tile lists and the friend visits go through mapOrList, because those can come in either
 * of two shapes. Nested records such as Story, UserItem, UserTownTile and SceneMastery bring their
 * own descriptions, so this table names only the member that holds them.
 */
#include "qlm/persist/RemoteUser.h"

#include "qlm/persist/RecordFields.h"

namespace qlm::persist {

// Hands out a function-local static, which C++ constructs once, on the first call, even when
// several threads arrive together. Keeping it inside the function also means that code running
// during static initialisation can ask for it without depending on the order in which source files
// are initialised.
const rt::RecordType<RemoteUser>& RemoteUser::recordType() {
    // The strings are the names used in the data and the pointers are the C++ side, so a member
    // may be renamed freely while its string stays as it is. A member added to the struct also
    // needs a row here, or the record type knows nothing of it. A list that can arrive as a map
    // needs mapOrList rather than rt::field.
    static const rt::RecordType<RemoteUser> type(
        "quillmere.persist.RemoteUser",
        {
            rt::field("id", &RemoteUser::id),
            rt::field("xp", &RemoteUser::xp),
            rt::field("energy", &RemoteUser::energy),
            rt::field("gameCurrency", &RemoteUser::gameCurrency),
            rt::field("premiumCurrency", &RemoteUser::premiumCurrency),
            rt::field("maxAppeal", &RemoteUser::maxAppeal),
            rt::field("createdDate", &RemoteUser::createdDate),
            rt::field("firstPremiumPurchase", &RemoteUser::firstPremiumPurchase),
            rt::field("lastAccess", &RemoteUser::lastAccess),
            rt::field("lastRecharge", &RemoteUser::lastRecharge),
            rt::field("lastGiftSent", &RemoteUser::lastGiftSent),
            rt::field("friendVisit", &RemoteUser::friendVisit),
            rt::field("platformRefillAvailable", &RemoteUser::platformRefillAvailable),
            rt::field("platformRefillReceived", &RemoteUser::platformRefillReceived),
            rt::field("showCrossPlatformReminder", &RemoteUser::showCrossPlatformReminder),
            rt::field("facebookReward", &RemoteUser::facebookReward),
            rt::field("consecutiveFirstPlay", &RemoteUser::consecutiveFirstPlay),
            rt::field("consecutiveDays", &RemoteUser::consecutiveDays),
            rt::field("soundMuted", &RemoteUser::soundMuted),
            rt::field("musicMuted", &RemoteUser::musicMuted),
            rt::field("isAnimated", &RemoteUser::isAnimated),
            rt::field("seenTownImprovements", &RemoteUser::seenTownImprovements),
            rt::field("story", &RemoteUser::story),
            mapOrList("items", &RemoteUser::items),
            mapOrList("townTiles", &RemoteUser::townTiles),
            mapOrList("expansionTiles", &RemoteUser::expansionTiles),
            rt::field("sceneMasteries", &RemoteUser::sceneMasteries),
            rt::field("boughtScenes", &RemoteUser::boughtScenes),
            rt::field("questActions", &RemoteUser::questActions),
            rt::field("socialId", &RemoteUser::socialId),
            rt::field("displayName", &RemoteUser::displayName),
            rt::field("firstName", &RemoteUser::firstName),
            rt::field("thumbnailPhotoUrl", &RemoteUser::thumbnailPhotoUrl),
            rt::field("photoUrl", &RemoteUser::photoUrl),
            rt::field("friends", &RemoteUser::friends),
            rt::field("socialFriends", &RemoteUser::socialFriends),
            mapOrList("friendVisits", &RemoteUser::friendVisits),
            rt::field("raidLevel", &RemoteUser::raidLevel),
            rt::field("raidPearls", &RemoteUser::raidPearls),
            rt::field("raidTownInstances", &RemoteUser::raidTownInstances),
            rt::field("raidTownTiles", &RemoteUser::raidTownTiles),
            rt::field("raidParticipation", &RemoteUser::raidParticipation),
            rt::field("userFriendVisits", &RemoteUser::userFriendVisits),
            rt::field("startedScene", &RemoteUser::startedScene),
            rt::field("completedQuests", &RemoteUser::completedQuests),
            rt::field("banned", &RemoteUser::banned),
            rt::field("groupName", &RemoteUser::groupName),
            rt::field("level", &RemoteUser::level),
            rt::field("hintMultiplierRecharger", &RemoteUser::hintMultiplierRecharger),
            rt::field("hintSwapperRecharger", &RemoteUser::hintSwapperRecharger),
            rt::field("hintCleanupRecharger", &RemoteUser::hintCleanupRecharger),
            rt::field("hasGottenFreeEnergy", &RemoteUser::hasGottenFreeEnergy),
            rt::field("tutorialComplete", &RemoteUser::tutorialComplete),
        });
    // The reference stays valid until static destruction at program exit, so callers need no copy.
    return type;
}

}  // namespace qlm::persist

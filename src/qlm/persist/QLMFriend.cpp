/*
 * Maps a friend record to its ten named fields and derives a short display form of the friend's
 * name from one of them.
 */
#include "qlm/persist/QLMFriend.h"

#include <algorithm>

namespace qlm::persist {

const rt::RecordType<QLMFriend>& QLMFriend::recordType() {
    static const rt::RecordType<QLMFriend> type(
        "quillmere.persist.QLMFriend", {
                                           rt::field("id", &QLMFriend::id),
                                           rt::field("xp", &QLMFriend::xp),
                                           rt::field("gameCurrency", &QLMFriend::gameCurrency),
                                           rt::field("maxAppeal", &QLMFriend::maxAppeal),
                                           rt::field("socialId", &QLMFriend::socialId),
                                           rt::field("displayName", &QLMFriend::displayName),
                                           rt::field("firstName", &QLMFriend::firstName),
                                           rt::field("lastName", &QLMFriend::lastName),
                                           rt::field("thumbnailPhotoUrl", &QLMFriend::thumbnailPhotoUrl),
                                           rt::field("photoUrl", &QLMFriend::photoUrl),
                                       });
    return type;
}

}  // namespace qlm::persist

namespace qlm::persist {

// Works on `displayName` alone and ignores `firstName` and `lastName`. "Ann Lee" has its blank at
// index 3, so five characters are kept: "Ann L". "Mary Ann Lee" gives "Mary A".
std::string QLMFriend::firstNameLastInitial() const {
    auto blank = displayName.find(' ');
    if (blank == std::string::npos) return displayName;
    // The minimum covers a name ending in its blank: "Ann " has size 4 while blank + 2 is 5.
    return displayName.substr(0, std::min(displayName.size(), blank + 2));
}

}  // namespace qlm::persist

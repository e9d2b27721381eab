// A friend as the social network lists him. The social id is text end to end: a number read from it
// would lose the low digits of large ids.
#pragma once

#include <string>

#include "qlm/persist/QLMFriend.h"

namespace qlm::services {

struct SocialFriend {
    std::string socialId;
    std::string displayName;
    std::string firstName;
    std::string thumbnailPhotoUrl;
    std::string photoUrl;

    static SocialFriend fromQLMFriend(const persist::QLMFriend& friendRecord);
    // A friend record with the five fields; `id` is the social id as a number only when that number
    // is exact (an id beyond 2^53 leaves it 0, matching goes by the text).
    static persist::QLMFriend toQLMFriend(const SocialFriend& socialFriend);
};

}  // namespace qlm::services

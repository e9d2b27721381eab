/*
 * Copies a friend between the social network's form and the game's own record, adding a numeric id
 * on the way to the record when the text allows it.
 */
#include "qlm/services/SocialFriend.h"

#include <charconv>
#include <cstdint>

namespace qlm::services {

SocialFriend SocialFriend::fromQLMFriend(const persist::QLMFriend& f) {
    return {f.socialId, f.displayName, f.firstName, f.thumbnailPhotoUrl, f.photoUrl};
}

persist::QLMFriend SocialFriend::toQLMFriend(const SocialFriend& s) {
    persist::QLMFriend f;
    f.socialId = s.socialId;
    f.displayName = s.displayName;
    f.firstName = s.firstName;
    f.thumbnailPhotoUrl = s.thumbnailPhotoUrl;
    f.photoUrl = s.photoUrl;
    int64_t n = 0;
    auto [end, ec] = std::from_chars(s.socialId.data(), s.socialId.data() + s.socialId.size(), n);
    constexpr int64_t EXACT = int64_t{1} << 53;
    // The whole text must parse: "123" gives 123, while "123abc", an empty text or one that
    // overflows leaves the id untouched.
    if (ec == std::errc() && end == s.socialId.data() + s.socialId.size() && n <= EXACT && n >= -EXACT)
        f.id = static_cast<double>(n);
    return f;
}

}  // namespace qlm::services

// A friend who plays: ids, experience, gold, highest appeal, names and pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/amf/RecordType.h"

namespace qlm::persist {

struct QLMFriend {
    double id = 0;
    int32_t xp = 0;
    int32_t gameCurrency = 0;
    int32_t maxAppeal = 0;
    std::string socialId;
    std::string displayName;
    std::string firstName;
    std::string lastName;
    std::string thumbnailPhotoUrl;
    std::string photoUrl;

    static const rt::RecordType<QLMFriend>& recordType();

    // The display name up to and including the first character after its first blank; the whole
    // name when it has none (and the empty text without a name).
    std::string firstNameLastInitial() const;
};

}  // namespace qlm::persist

/*
 * Builds a new friend value on each call from fixed constants, except the experience, which is
 * asked of the user manager at that moment.
 */
#include "qlm/model/FakeQLMFriend.h"

#include "qlm/QLMConstants.h"
#include "qlm/model/UserManager.h"

namespace qlm::model {

persist::QLMFriend FakeQLMFriend::make() {
    persist::QLMFriend f;
    f.id = QLMConstants::FAKE_FRIEND_ID;
    f.displayName = std::string(QLMConstants::FAKE_FRIEND_NAME);
    f.firstName = std::string(QLMConstants::FAKE_FRIEND_NAME);
    f.lastName = std::string(QLMConstants::FAKE_FRIEND_LAST_NAME);
    // Shown levels are table levels plus 1.
    f.xp = UserManager::instance().getXpForLevel(19);
    return f;
}

}  // namespace qlm::model

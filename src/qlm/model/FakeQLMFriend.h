// The made-up friend that the friends screen lists first and the debug cheats use as a sender:
// id FAKE_FRIEND_ID, the fake names, and the experience at which shown level 20 begins.
#pragma once

#include "qlm/persist/QLMFriend.h"

namespace qlm::model {

struct FakeQLMFriend {
    static persist::QLMFriend make();
};

}  // namespace qlm::model

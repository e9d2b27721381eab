// The game's resolver: the fifteen task type names of the chapter scripts, then the library's
// generic names.
#pragma once

#include "com/tarnwick/quest/ActionResolver.h"

namespace qlm::quest {

class QLMActionResolver : public tarnwick::quest::AbstractActionResolver {
public:
    QLMActionResolver();
};

}  // namespace qlm::quest

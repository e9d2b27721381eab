// The one reset hook for every process-wide singleton and static settings holder.
//
// Each singleton registers, once, a function that destroys its instance; each static holder
// registers one that restores its initial values. resetAll() runs them in the reverse order of
// registration, so instances go before the settings they may read. The game never calls it; tests
// do, to start each case from a fresh process state.
#pragma once

#include <functional>
#include <string>

namespace tarnwick::core {

class SingletonRegistry {
public:
    // Registers a reset under a name; a second registration under the same name is ignored.
    static void add(const std::string& name, std::function<void()> reset);
    static void resetAll();
};

}  // namespace tarnwick::core

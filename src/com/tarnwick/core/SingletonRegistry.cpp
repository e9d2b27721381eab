#include "com/tarnwick/core/SingletonRegistry.h"

#include <utility>
#include <vector>

namespace tarnwick::core {
namespace {

struct Entry {
    std::string name;
    std::function<void()> reset;
};

std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

}  // namespace

void SingletonRegistry::add(const std::string& name, std::function<void()> reset) {
    for (const auto& e : entries()) {
        if (e.name == name) return;
    }
    entries().push_back({name, std::move(reset)});
}

void SingletonRegistry::resetAll() {
    // A reset may create nothing new, but copy first so a registration during it is harmless.
    std::vector<std::function<void()>> resets;
    for (auto it = entries().rbegin(); it != entries().rend(); ++it) resets.push_back(it->reset);
    for (auto& r : resets) r();
}

}  // namespace tarnwick::core

// Where the draws of a play take their numbers: uniform in [0, 1), one number per random pick.
// The default takes them from the process-wide generator; tests seed a generator or script the
// numbers.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/device/Random.h"

namespace tarnwick::hog {

using RandomSource = std::function<double()>;

inline RandomSource sharedRandomSource() {
    return [] { return rt::Random::shared().next(); };
}

inline RandomSource seededRandomSource(uint64_t seed) {
    auto random = std::make_shared<rt::Random>(seed);
    return [random] { return random->next(); };
}

// The whole part of r x n, held below n (0 for an empty range).
inline std::size_t pickPosition(const RandomSource& random, std::size_t n) {
    if (n == 0) return 0;
    double r = random();
    auto pos = static_cast<std::size_t>(r * static_cast<double>(n));
    return pos >= n ? n - 1 : pos;
}

}  // namespace tarnwick::hog

/*
 * Turns the 64-bit draws of one engine into fractions, yes-or-no outcomes and bounded whole
 * numbers.
 */
#include "runtime/device/Random.h"

namespace rt {

Random& Random::shared() {
    static Random instance{std::random_device{}() * 0x9E3779B97F4A7C15ull ^ std::random_device{}()};
    return instance;
}

double Random::next() {
    return static_cast<double>(_engine() >> 11) * 0x1.0p-53;
}

double Random::nextReal() {
    return static_cast<double>(_engine() >> 11) / static_cast<double>((uint64_t{1} << 53) - 1);
}

bool Random::chance(double p) {
    if (p <= 0) return false;
    if (p >= 1) return true;
    return next() < p;
}

int Random::nextInt(int n) {
    if (n <= 1) return 0;
    const auto bound = static_cast<uint64_t>(n);
    // The limit is a multiple of n; draws from there up are redrawn, because keeping them would
    // favour the smaller remainders.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t x;
    do {
        x = _engine();
    } while (x >= limit);
    return static_cast<int>(x % bound);
}

}  // namespace rt

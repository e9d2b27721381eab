#pragma once

// Pseudo-random numbers for gameplay (never for ids or secrets: see Device::newGuid). A generator is
// a 64-bit Mersenne Twister with our own mapping to numbers, so a seed gives the same sequence on
// every platform. `shared()` is the process-wide one, seeded from the system at start; tests reseed
// it for repeatable runs.

#include <cstdint>
#include <random>

namespace rt {

class Random {
public:
    explicit Random(uint64_t seed) : _engine(seed) {}

    static Random& shared();
    void reseed(uint64_t seed) { _engine.seed(seed); }

    // Uniform in [0, 1).
    double next();
    // Uniform in [0, 1], both ends included.
    double nextReal();
    // True with probability p (never for p <= 0, always for p >= 1).
    bool chance(double p);
    // Uniform in 0 .. n-1 without bias; 0 when n <= 1.
    int nextInt(int n);

private:
    std::mt19937_64 _engine;
};

}  // namespace rt

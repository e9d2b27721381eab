#pragma once

// Volume (0 silent, 1 as recorded) and pan (-1 left only, 0 centre, 1 right only) of one playing
// channel. What reaches the device is `clamped()`: the volume kept in [0, 1] and the pan in
// [-1, 1], a value that is not a finite number (NaN, infinite) silent or centred.

#include <algorithm>
#include <cmath>

namespace rt {

struct SoundTransform {
    double volume = 1.0;
    double pan = 0.0;

    SoundTransform clamped() const {
        return {std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0,
                std::isfinite(pan) ? std::clamp(pan, -1.0, 1.0) : 0.0};
    }

    bool operator==(const SoundTransform&) const = default;
};

}  // namespace rt

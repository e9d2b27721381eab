#pragma once

// Volume (0 silent, 1 as recorded; higher values amplify) and pan (-1 left only, 0 centre, 1 right
// only) of one playing channel.

namespace rt {

struct SoundTransform {
    double volume = 1.0;
    double pan = 0.0;

    bool operator==(const SoundTransform&) const = default;
};

}  // namespace rt

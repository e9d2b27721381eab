// The game's own movie wrapper; the town, the quest screens and the store derive from it.
#pragma once

#include "com/tarnwick/core/AnimMovieWrapper.h"

namespace qlm {

class QLMAssetWrapper : public tarnwick::core::AnimMovieWrapper {
public:
    using AnimMovieWrapper::AnimMovieWrapper;
};

}  // namespace qlm

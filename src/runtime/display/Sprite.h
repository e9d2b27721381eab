#pragma once

// A plain container for grouping display objects.

#include "runtime/display/DisplayObjectContainer.h"

namespace rt {

class Sprite : public DisplayObjectContainer {
public:
    Sprite() = default;
};

}  // namespace rt

// The flight of ink from a bottle to the top bar's inkwell: a burst of ink at the bottle for half
// a second, then a stream that travels to the inkwell for a second while it fades. It runs on the
// stage, apart from the screen that started it, and calls `done` once when the stream arrives
// (1.5 s after the start), also when the particle art is missing or the screen has gone. Where the
// inkwell is gone when the stream sets off, the stream flies to the top centre of the stage.
#pragma once

#include <functional>
#include <optional>

#include "runtime/display/DisplayObject.h"

namespace qlm::popups::components {

class InkUseAnimation {
public:
    static constexpr double BURST_SECONDS = 0.5;
    static constexpr double FLIGHT_SECONDS = 1.0;
    static constexpr const char* BURST = "INK_ITEM_USAGE_2_XML";
    static constexpr const char* STREAM = "INK_ITEM_USAGE_1_XML";
    static constexpr const char* TEXTURE = "CIRCLE_PARTICLE_IMG";
    static constexpr const char* SOUND = "HOG_MAGNIFYING_GLASS_SFX";

    // `from`: the stage point the ink leaves; `target`: the stage point of the inkwell, asked
    // when the stream sets off (none when the inkwell is gone).
    static void play(rt::Point from, std::function<std::optional<rt::Point>()> target,
                     std::function<void()> done);

    // The stage point at the top centre of `object`, and at its centre (none without an object
    // on the stage).
    static rt::Point topCentreOf(const rt::DisplayObject& object);
    static std::optional<rt::Point> centreOf(const rt::DisplayObject* object);
};

}  // namespace qlm::popups::components

// Queries and colour filters for the display list: full-screen state, brightness and grayscale
// filters, and an object's size and scale as they show on the stage (its own scale times the
// scale of every ancestor).
#pragma once

#include <memory>

#include "runtime/display/Point.h"

namespace rt {
class ColorMatrixFilter;
class DisplayObject;
class Stage;
}  // namespace rt

namespace tarnwick::utils {

class StageDisplayUtils {
public:
    // True while there is a stage and it is in a full-screen state (interactive or not).
    static bool isFullScreen(const rt::Stage* stage);
    // Adds the amount (0..255 scale) to red, green and blue; alpha unchanged.
    static std::shared_ptr<rt::ColorMatrixFilter> getBrightnessFilter(float amount);
    static std::shared_ptr<rt::ColorMatrixFilter> getGrayscaleFilter();
    // The width divided by the object's own horizontal scale, times the horizontal scales of the
    // object and every ancestor; the same for the height. An object scaled to 0 has size 0.
    static rt::Point getRealSize(const rt::DisplayObject& object);
    // The products of the horizontal and of the vertical scales of the object and every ancestor.
    static rt::Point getRealScale(const rt::DisplayObject& object);
};

}  // namespace tarnwick::utils

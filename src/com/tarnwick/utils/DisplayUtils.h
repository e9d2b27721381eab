// Colour and glow filters of the library's screens, and the teardown of a movie's display tree.
#pragma once

#include <cstdint>
#include <memory>

namespace rt {
class ColorMatrixFilter;
class DisplayObject;
class GlowFilter;
}  // namespace rt

namespace tarnwick::utils {

class DisplayUtils {
public:
    static std::shared_ptr<rt::ColorMatrixFilter> getBrightnessFilter(float amount);
    // Writes "sepia filter: " and the matrix to the debug log.
    static std::shared_ptr<rt::ColorMatrixFilter> getSepiaFilter(float amount = 0);
    static std::shared_ptr<rt::ColorMatrixFilter> getGrayscaleFilter();
    static std::shared_ptr<rt::ColorMatrixFilter> getYellowFilter();
    // Outer glow of that colour, opacity 0.5, blur 5 by 5.
    static std::shared_ptr<rt::GlowFilter> getGlowFilter(std::uint32_t color = 0xF8FE58, float strength = 4);

    // Tears a movie down depth-first: each object loses all its listeners; a container's
    // children are detached (the first one is taken next) and then the object is disposed.
    // Nothing for none.
    static void recursiveCleanMovie(const std::shared_ptr<rt::DisplayObject>& movie);
};

}  // namespace tarnwick::utils

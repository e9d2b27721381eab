/*
 * Wraps the matrices and glow settings of ColorMatrices in new filters, one per call, and takes
 * display trees apart with an explicit stack instead of recursion, so a deep tree does not use up
 * the call stack.
 */
#include "com/tarnwick/utils/DisplayUtils.h"

#include <vector>

#include "com/tarnwick/utils/ColorMatrices.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/render/ColorMatrixFilter.h"
#include "runtime/render/GlowFilter.h"

namespace tarnwick::utils {

std::shared_ptr<rt::ColorMatrixFilter> DisplayUtils::getBrightnessFilter(float amount) {
    return std::make_shared<rt::ColorMatrixFilter>(ColorMatrices::brightness(amount));
}

std::shared_ptr<rt::ColorMatrixFilter> DisplayUtils::getSepiaFilter(float amount) {
    return std::make_shared<rt::ColorMatrixFilter>(ColorMatrices::sepia(amount));
}

std::shared_ptr<rt::ColorMatrixFilter> DisplayUtils::getGrayscaleFilter() {
    return std::make_shared<rt::ColorMatrixFilter>(ColorMatrices::grayscale());
}

std::shared_ptr<rt::ColorMatrixFilter> DisplayUtils::getYellowFilter() {
    return std::make_shared<rt::ColorMatrixFilter>(ColorMatrices::yellow());
}

std::shared_ptr<rt::GlowFilter> DisplayUtils::getGlowFilter(std::uint32_t color, float strength) {
    GlowSettings g = ColorMatrices::glow(color, strength);
    // These four settings reach the filter; a change to the other GlowSettings fields has no
    // effect here.
    return std::make_shared<rt::GlowFilter>(g.color, g.alpha, g.blurX, g.strength);
}

void DisplayUtils::recursiveCleanMovie(const std::shared_ptr<rt::DisplayObject>& movie) {
    if (!movie) return;
    // The stack owns what it holds, so detached children live until their turn.
    std::vector<std::shared_ptr<rt::DisplayObject>> stack{movie};
    while (!stack.empty()) {
        std::shared_ptr<rt::DisplayObject> object = std::move(stack.back());
        stack.pop_back();
        // Listeners go first, so those on this object hear nothing of the steps that follow.
        object->removeEventListeners();
        if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(object.get())) {
            // Pushed from last to first, so the first child is popped next: A with children B and
            // C goes A, B and all below B, then C. The children must be on the stack before
            // removeChildren, which may drop their last other owner.
            for (int i = container->numChildren() - 1; i >= 0; --i) stack.push_back(container->getChildAt(i));
            container->removeChildren();
        }
        object->dispose();
    }
}

}  // namespace tarnwick::utils

/*
 * Answers display queries without keeping state: the filters wrap matrices from ColorMatrices, and
 * real sizes build on getRealScale(), which takes its factors from DataUtils.
 */
#include "com/tarnwick/utils/StageDisplayUtils.h"

#include "com/tarnwick/utils/ColorMatrices.h"
#include "com/tarnwick/utils/DataUtils.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Stage.h"
#include "runtime/render/ColorMatrixFilter.h"

namespace tarnwick::utils {

bool StageDisplayUtils::isFullScreen(const rt::Stage* stage) {
    return stage && stage->fullScreenState() != rt::FullScreenState::Normal;
}

std::shared_ptr<rt::ColorMatrixFilter> StageDisplayUtils::getBrightnessFilter(float amount) {
    return std::make_shared<rt::ColorMatrixFilter>(ColorMatrices::brightness(amount));
}

std::shared_ptr<rt::ColorMatrixFilter> StageDisplayUtils::getGrayscaleFilter() {
    return std::make_shared<rt::ColorMatrixFilter>(ColorMatrices::grayscale());
}

rt::Point StageDisplayUtils::getRealSize(const rt::DisplayObject& object) {
    rt::Point scale = getRealScale(object);
    // The object's own scale is divided out first, because scale.x already contains it. A width of
    // 50 at scale 0.5 under a parent scaled 2 has scale.x 1 and gives 50 / 0.5 * 1 = 100.
    float w = object.scaleX() == 0 ? 0 : object.width() / object.scaleX() * scale.x;
    float h = object.scaleY() == 0 ? 0 : object.height() / object.scaleY() * scale.y;
    return {w, h};
}

rt::Point StageDisplayUtils::getRealScale(const rt::DisplayObject& object) {
    return {static_cast<float>(DataUtils::globalScaleX(&object)),
            static_cast<float>(DataUtils::globalScaleY(&object))};
}

}  // namespace tarnwick::utils

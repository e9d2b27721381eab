/*
 * Holds a share of one image from the checked constructor until dispose(), which may be called
 * repeatedly.
 */
#include "com/tarnwick/core/StageImageWrapper.h"

#include <stdexcept>
#include <string>

#include "com/tarnwick/utils/DataUtils.h"
#include "runtime/display/Image.h"

namespace tarnwick::core {

StageImageWrapper::StageImageWrapper(std::shared_ptr<rt::Image> image) : _asset(std::move(image)) {
    if (!_asset) {
        utils::DataUtils::traceString(NULL_ASSET_ERROR);
        throw std::invalid_argument(std::string(NULL_ASSET_ERROR));
    }
}

StageImageWrapper::~StageImageWrapper() = default;

void StageImageWrapper::dispose() {
    if (!_asset) return;
    // The member is emptied before the image is disposed, so isDisposed() is already true during
    // that call and a nested dispose() returns at once.
    std::shared_ptr<rt::Image> image = std::move(_asset);
    _asset = nullptr;
    image->dispose();
}

}  // namespace tarnwick::core

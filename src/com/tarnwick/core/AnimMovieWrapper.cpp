#include "com/tarnwick/core/AnimMovieWrapper.h"

#include <stdexcept>
#include <string>

#include "com/tarnwick/utils/DataUtils.h"
#include "com/tarnwick/utils/DisplayUtils.h"
#include "com/tarnwick/utils/StageDisplayUtils.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"

namespace tarnwick::core {

AnimMovieWrapper::AnimMovieWrapper(std::shared_ptr<rt::Sprite> movie) : _asset(std::move(movie)) {
    if (!_asset) {
        utils::DataUtils::traceString(NULL_ASSET_ERROR);
        throw std::invalid_argument(std::string(NULL_ASSET_ERROR));
    }
}

AnimMovieWrapper::~AnimMovieWrapper() = default;

bool AnimMovieWrapper::hasChildWithId(std::string_view name) const {
    if (name.empty() || !_asset) return false;
    try {
        return _asset->getChildByName(name) != nullptr;
    } catch (...) {
        return false;
    }
}

void AnimMovieWrapper::dispose() {
    removeEventListeners();
    if (!_asset) return;
    std::shared_ptr<rt::Sprite> movie = std::move(_asset);
    _asset = nullptr;
    utils::DisplayUtils::recursiveCleanMovie(movie);
    if (auto* m = dynamic_cast<rt::anim::Movie*>(movie.get())) m->stop();
    movie->removeFromParent();
}

rt::Sprite& AnimMovieWrapper::checkedAsset() const {
    if (!_asset) throw std::logic_error("[AnimMovieWrapper] used after dispose");
    return *_asset;
}

rt::anim::Movie* AnimMovieWrapper::movie() const {
    return dynamic_cast<rt::anim::Movie*>(_asset.get());
}

bool AnimMovieWrapper::visible() const {
    return checkedAsset().visible();
}

void AnimMovieWrapper::setVisible(bool visible) {
    checkedAsset().setVisible(visible);
}

rt::Point AnimMovieWrapper::realSize() const {
    return utils::StageDisplayUtils::getRealSize(checkedAsset());
}

rt::Point AnimMovieWrapper::realScale() const {
    return utils::StageDisplayUtils::getRealScale(checkedAsset());
}

float AnimMovieWrapper::height() const {
    return checkedAsset().height();
}

float AnimMovieWrapper::width() const {
    return checkedAsset().width();
}

void AnimMovieWrapper::cleanUpText() {
    if (!_asset) return;
    for (int i = 0; i < _asset->numChildren(); ++i) {
        if (auto* text = dynamic_cast<rt::TextField*>(_asset->getChildAt(i).get())) text->dispose();
    }
}

}  // namespace tarnwick::core

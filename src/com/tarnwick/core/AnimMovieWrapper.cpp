#include "com/tarnwick/core/AnimMovieWrapper.h"

#include <stdexcept>
#include <string>

#include "com/tarnwick/utils/DataUtils.h"
#include "com/tarnwick/utils/DisplayUtils.h"
#include "com/tarnwick/utils/StageDisplayUtils.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/TextField.h"

namespace tarnwick::core {

AnimMovieWrapper::AnimMovieWrapper(std::shared_ptr<rt::DisplayObject> movie) : _asset(std::move(movie)) {
    if (!_asset) {
        utils::DataUtils::traceString(NULL_ASSET_ERROR);
        throw std::invalid_argument(std::string(NULL_ASSET_ERROR));
    }
}

AnimMovieWrapper::~AnimMovieWrapper() = default;

std::shared_ptr<rt::DisplayObject> AnimMovieWrapper::findChild(const rt::DisplayObject& parent,
                                                               std::string_view name) {
    auto* c = dynamic_cast<const rt::DisplayObjectContainer*>(&parent);
    if (!c || name.empty()) return nullptr;
    if (auto found = c->getChildByName(name)) return found;
    std::string linked = std::string(name) + "_link_";
    for (const auto& child : c->children())
        if (child->name().rfind(linked, 0) == 0) return child;
    return nullptr;
}

std::shared_ptr<rt::DisplayObject> AnimMovieWrapper::child(std::string_view name) const {
    return _asset ? findChild(*_asset, name) : nullptr;
}

bool AnimMovieWrapper::hasChildWithId(std::string_view name) const {
    try {
        return child(name) != nullptr;
    } catch (...) {
        return false;
    }
}

void AnimMovieWrapper::dispose() {
    if (survivesDispose()) return;
    onDispose();
    _subs.clear();
    removeEventListeners();
    if (!_asset) return;
    std::shared_ptr<rt::DisplayObject> movie = std::move(_asset);
    _asset = nullptr;
    utils::DisplayUtils::recursiveCleanMovie(movie);
    if (auto* m = dynamic_cast<rt::anim::Movie*>(movie.get())) m->stop();
    movie->removeFromParent();
}

rt::DisplayObject& AnimMovieWrapper::checkedAsset() const {
    if (!_asset) throw std::logic_error("[AnimMovieWrapper] used after dispose");
    return *_asset;
}

rt::anim::Movie* AnimMovieWrapper::movie() const {
    return dynamic_cast<rt::anim::Movie*>(_asset.get());
}

rt::DisplayObjectContainer* AnimMovieWrapper::container() const {
    return dynamic_cast<rt::DisplayObjectContainer*>(_asset.get());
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
    auto* c = container();
    if (!c) return;
    for (int i = 0; i < c->numChildren(); ++i) {
        if (auto* text = dynamic_cast<rt::TextField*>(c->getChildAt(i).get())) text->dispose();
    }
}

}  // namespace tarnwick::core

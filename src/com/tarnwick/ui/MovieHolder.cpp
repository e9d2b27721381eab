#include "com/tarnwick/ui/MovieHolder.h"

#include <stdexcept>

namespace tarnwick::ui {

MovieHolder::MovieHolder(std::shared_ptr<rt::DisplayObject> asset) : _asset(std::move(asset)) {
    if (!_asset) throw std::invalid_argument("[MovieHolder] a control needs its movie");
}

MovieHolder::~MovieHolder() = default;

std::shared_ptr<rt::DisplayObject> MovieHolder::child(std::string_view name) const {
    auto* c = container();
    return c ? c->getChildByName(name) : nullptr;
}

void MovieHolder::dispose() {
    if (_disposed) return;
    _disposed = true;
    _subs.clear();
    removeEventListeners();
    _asset->removeFromParent(true);
    _asset->dispose();
}

}  // namespace tarnwick::ui

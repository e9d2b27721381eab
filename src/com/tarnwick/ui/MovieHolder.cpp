/*
 * Holds one asset for a control and tears it down once. The constructor refuses an empty pointer,
 * and dispose leaves _asset set, so the code that dereferences it needs no null check.
 */
#include "com/tarnwick/ui/MovieHolder.h"

#include <stdexcept>

namespace tarnwick::ui {

MovieHolder::MovieHolder(std::shared_ptr<rt::DisplayObject> asset) : _asset(std::move(asset)) {
    if (!_asset) throw std::invalid_argument("[MovieHolder] a control needs its movie");
}

MovieHolder::~MovieHolder() = default;

std::shared_ptr<rt::DisplayObject> MovieHolder::findChild(const rt::DisplayObject& parent,
                                                          std::string_view name) {
    auto* c = dynamic_cast<const rt::DisplayObjectContainer*>(&parent);
    if (!c) return nullptr;
    if (auto found = c->getChildByName(name)) return found;
    // An exact name wins. Failing that, "bar" finds "bar_link_gem" but not "bar2_link_gem".
    std::string linked = std::string(name) + "_link_";
    for (const auto& child : c->children())
        if (child->name().rfind(linked, 0) == 0) return child;
    return nullptr;
}

void MovieHolder::dispose() {
    if (_disposed) return;
    // Set first, so a call that re-enters during the teardown returns at once.
    _disposed = true;
    _subs.clear();
    removeEventListeners();
    _asset->removeFromParent(true);
    _asset->dispose();
}

}  // namespace tarnwick::ui

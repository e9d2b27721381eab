/*
 * Measures how much a part's ancestors stretch it and sets the part's own scale to cancel the
 * distortion, changing nothing when either ancestor product is zero or negative.
 */
#include "qlm/hog/SceneScreenParts.h"

#include <algorithm>

#include "com/tarnwick/conf/PellSettings.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace qlm::hog {

rt::Point ancestorScale(const rt::DisplayObject& object) {
    rt::Point s{1, 1};
    for (auto* p = object.parent(); p; p = p->parent()) {
        s.x *= p->scaleX();
        s.y *= p->scaleY();
    }
    return s;
}

void unstretchBar(rt::DisplayObject& bar) {
    auto [sx, sy] = ancestorScale(bar);
    if (sx <= 0 || sy <= 0) return;
    float ui = static_cast<float>(tarnwick::conf::PellSettings::uiScale);
    if (sx > 1) {
        bar.setScaleX(1 / sx * ui);
        bar.setScaleY(1 / sy * ui);
    } else {
        // With sx = 0.8, sy = 1 and ui = 1 the bar gets 1 by 0.8, which shows on screen as 0.8 by
        // 0.8: smaller, but in proportion.
        bar.setScaleX(1 * ui);
        bar.setScaleY(sx / sy * ui);
    }
}

void unstretchUniform(rt::DisplayObject& part, float factor) {
    auto [sx, sy] = ancestorScale(part);
    if (sx <= 0 || sy <= 0) return;
    float m = std::min(sx, sy);
    part.setScaleX(m / sx * factor);
    part.setScaleY(m / sy * factor);
}

}  // namespace qlm::hog

// Where a player taps to find a hidden object: a stage point on one of its own opaque pixels that
// the scene's picture hit test gives to that object (not to one drawn over it).
#pragma once

#include <optional>
#include <string>

#include "com/tarnwick/hog/StageHOGView.h"
#include "runtime/display/Image.h"
#include "runtime/display/Point.h"

namespace qlmtest {

inline std::optional<rt::Point> tapPointOf(const tarnwick::hog::StageHOGView& view, const std::string& name) {
    auto image = view.getHiddenObjectViewByName(name);
    const auto& pixels = view.atlasPixels();
    if (!image || !pixels) return std::nullopt;
    const auto& t = image->texture();
    rt::Rect r = t->region();
    for (int y = 0; y < static_cast<int>(r.height); ++y)
        for (int x = 0; x < static_cast<int>(r.width); ++x) {
            if (pixels->getAlpha(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y) == 0) continue;
            rt::Point p{x - t->frame()->x + 0.5f, y - t->frame()->y + 0.5f};
            if (view.hitTestPicture(p) == name) return view.container()->localToGlobal(p);
        }
    return std::nullopt;
}

}  // namespace qlmtest

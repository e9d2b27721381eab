/*
 * Builds a shadow from the source's alpha in two stages: render fills a padded mask with the moved
 * alpha and blurs it, then walks the result and colours each pixel from the mask and the object.
 * apply uses the stored parameters, while applyEffect passes a copy with hideObject set. Three
 * coordinate systems meet in render: the result is offset from the source by margin(), the mask by
 * pad.
 */
#include "runtime/render/DropShadowFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/render/BoxBlur.h"
#include "runtime/render/PixelOps.h"

namespace rt {

DropShadowFilter::DropShadowFilter(float distance, float angle, uint32_t color, float alpha, float blur,
                                   float strength, int quality, bool inner, bool knockout, bool hideObject) {
    setParams(Params{distance, angle, color, alpha, blur, strength, quality, inner, knockout, hideObject});
}

void DropShadowFilter::setParams(const Params& params) {
    _params = params;
    _params.color &= 0xFFFFFF;
    _params.blur = std::max(_params.blur, 0.0f);
    _params.strength = std::max(_params.strength, 0.0f);
    _params.quality = std::clamp(_params.quality, 1, 15);
    changed();
}

int DropShadowFilter::margin() const {
    if (_params.inner) return 0;
    float scale = resolution();
    int blur = BoxBlur::reach(_params.blur * 0.5f * scale, _params.quality);
    // With distance 4, blur 4, one pass and scale 1 this is 2 + 4 + 1 = 7. The full distance is
    // used, so the margin holds for any angle.
    return blur + static_cast<int>(std::ceil(std::abs(_params.distance) * scale)) + 1;
}

FragmentFilter::Result DropShadowFilter::apply(const Bitmap& source) const {
    return render(_params, source);
}

FragmentFilter::Result DropShadowFilter::applyEffect(const Bitmap& source) const {
    Params shadowOnly = _params;
    shadowOnly.hideObject = true;
    return render(shadowOnly, source);
}

FragmentFilter::Result DropShadowFilter::render(const Params& p, const Bitmap& source) const {
    float scale = resolution();
    double radians = p.angle * std::numbers::pi / 180.0;
    // At distance 4 and 45 degrees both offsets are 2.83, rounded to 3: the shadow moves by whole
    // pixels.
    int dx = static_cast<int>(std::lround(std::cos(radians) * p.distance * scale));
    int dy = static_cast<int>(std::lround(std::sin(radians) * p.distance * scale));
    // The mask plane is padded far enough that the blur never reads past its border. For the inner
    // shadow the result keeps the source's size, and what lies outside the object counts as
    // covered, so that the edges facing the light cast into the object.
    int pad = BoxBlur::reach(p.blur * 0.5f * scale, p.quality) + std::max(std::abs(dx), std::abs(dy)) + 1;
    // margin() reads the stored parameters rather than p; the two agree because applyEffect
    // changes only hideObject, which margin() does not use.
    int m = margin();
    int pw = source.width() + 2 * pad, ph = source.height() + 2 * pad;
    AlphaPlane mask(pw, ph);
    for (int y = 0; y < ph; ++y) {
        for (int x = 0; x < pw; ++x) {
            // Reading dx, dy back from each mask pixel moves the shape forward by dx, dy.
            float a = pixel::alphaOf(source.getPixel(x - pad - dx, y - pad - dy));
            mask.ref(x, y) = p.inner ? 1.0f - a : a;
        }
    }
    BoxBlur::apply(mask, p.blur * 0.5f * scale, p.blur * 0.5f * scale, p.quality);

    int w = source.width() + 2 * m, h = source.height() + 2 * m;
    Result result{Bitmap(w, h), -m, -m};
    float gain = p.strength * std::max(p.alpha, 0.0f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t object = source.getPixel(x - m, y - m);
            float objectAlpha = pixel::alphaOf(object);
            // x - m is the source column and + pad turns it into the mask column; where the margin
            // is wider than the pad, at() gives 0.
            float coverage = std::clamp(mask.at(x - m + pad, y - m + pad) * gain, 0.0f, 1.0f);
            uint32_t shadow = pixel::withAlpha(p.color, coverage);
            uint32_t out = 0;
            if (p.inner) {
                if (p.knockout || p.hideObject) {
                    out = pixel::withAlpha(p.color, coverage * objectAlpha);
                } else {
                    // The shadow is mixed onto an opaque version of the object and the object's
                    // own alpha is put back, so soft edges keep their shape.
                    uint32_t mixed = pixel::over(shadow, object | 0xFF000000u);
                    out = (mixed & 0xFFFFFFu) | (object & 0xFF000000u);
                }
            } else if (p.knockout) {
                out = pixel::withAlpha(p.color, coverage * (1 - objectAlpha));
            } else if (p.hideObject) {
                out = shadow;
            } else {
                out = pixel::over(object, shadow);
            }
            result.bitmap.setPixel(x, y, out);
        }
    }
    return result;
}

}  // namespace rt

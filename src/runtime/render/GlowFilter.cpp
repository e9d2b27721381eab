/*
 * Makes a coloured halo from a blurred copy of the source's alpha. applyEffect does the work and
 * returns the glow alone, larger than the source by margin() on each side; apply calls it and lays
 * the source over the result. The setters raise the version so that a cached result is redone.
 */
#include "runtime/render/GlowFilter.h"

#include <algorithm>

#include "runtime/render/BoxBlur.h"
#include "runtime/render/PixelOps.h"

namespace rt {

GlowFilter::GlowFilter(uint32_t color, float glowAlpha, float blur, float strength, float resolution)
    : _color(color & 0xFFFFFF), _glowAlpha(glowAlpha), _blurX(blur), _blurY(blur), _strength(strength) {
    setResolution(resolution);
}

void GlowFilter::setColor(uint32_t rgb) {
    _color = rgb & 0xFFFFFF;
    changed();
}

void GlowFilter::setGlowAlpha(float alpha) {
    _glowAlpha = alpha;
    changed();
}

void GlowFilter::setBlur(float blurX, float blurY) {
    _blurX = std::max(blurX, 0.0f);
    _blurY = std::max(blurY, 0.0f);
    changed();
}

void GlowFilter::setStrength(float strength) {
    _strength = std::max(strength, 0.0f);
    changed();
}

int GlowFilter::margin() const {
    // The wider axis sets the margin for both: blurs of 4 and 2 at resolution 1 give a radius of
    // 2, a reach of 4 over two passes and a margin of 5.
    float r = std::max(_blurX, _blurY) * 0.5f * resolution();
    return BoxBlur::reach(r, PASSES) + 1;
}

FragmentFilter::Result GlowFilter::apply(const Bitmap& source) const {
    Result result = applyEffect(source);
    // The offset is minus the margin, so x - m is the source column; the border around the source
    // reads as transparent.
    int m = -result.offsetX;
    for (int y = 0; y < result.bitmap.height(); ++y)
        for (int x = 0; x < result.bitmap.width(); ++x)
            result.bitmap.setPixel(x, y,
                                   pixel::over(source.getPixel(x - m, y - m), result.bitmap.getPixel(x, y)));
    return result;
}

FragmentFilter::Result GlowFilter::applyEffect(const Bitmap& source) const {
    int m = margin();
    int w = source.width() + 2 * m, h = source.height() + 2 * m;
    AlphaPlane mask(w, h);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            mask.ref(x + m, y + m) = pixel::alphaOf(source.getPixel(x, y));
    BoxBlur::apply(mask, _blurX * 0.5f * resolution(), _blurY * 0.5f * resolution(), PASSES);

    Result result{Bitmap(w, h), -m, -m};
    float gain = _strength * std::max(_glowAlpha, 0.0f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            result.bitmap.setPixel(x, y, pixel::withAlpha(_color, mask.at(x, y) * gain));
        }
    }
    return result;
}

}  // namespace rt

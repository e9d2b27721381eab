#pragma once

// An outer glow: the object's alpha, blurred, drawn in one colour underneath the object.
//
// Saturation: the blurred coverage (0..1) is multiplied by `strength` and by the glow's own alpha and
// then clamped to 1. So a strength or alpha above 1 does not brighten the colour; it makes the soft
// edge of the glow more solid and reaches further out (alpha 3 with strength 1 is a glow whose
// coverage saturates where the blurred mask passes 1/3). The glow's alpha is part of the cached
// result; the filter's `alpha()` (tweenable) fades the glow when it is drawn, never the object, which
// the display list draws over the cached glow.
//
// Blur: `blurX`/`blurY` are box widths in stage pixels (a box of radius blur/2, scaled by the
// resolution for the bitmap the filter gets), applied in two passes. The result grows by `margin()` source
// pixels on every side.

#include "runtime/render/FragmentFilter.h"

namespace rt {

class GlowFilter : public FragmentFilter {
public:
    static constexpr uint32_t DEFAULT_COLOR = 0xFFFF00;
    static constexpr int PASSES = 2;

    explicit GlowFilter(uint32_t color = DEFAULT_COLOR, float glowAlpha = 1.0f, float blur = 1.0f,
                        float strength = 1.0f, float resolution = 1.0f);

    uint32_t color() const { return _color; }
    void setColor(uint32_t rgb);
    float glowAlpha() const { return _glowAlpha; }
    void setGlowAlpha(float alpha);
    float blurX() const { return _blurX; }
    float blurY() const { return _blurY; }
    void setBlur(float blur) { setBlur(blur, blur); }
    void setBlur(float blurX, float blurY);
    float strength() const { return _strength; }
    void setStrength(float strength);

    Result apply(const Bitmap& source) const override;
    bool keepsObjectOnTop() const override { return true; }
    Result applyEffect(const Bitmap& source) const override;
    int margin() const override;

private:
    uint32_t _color;
    float _glowAlpha;
    float _blurX;
    float _blurY;
    float _strength;
};

}  // namespace rt

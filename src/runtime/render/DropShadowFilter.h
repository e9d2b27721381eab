#pragma once

// A drop shadow: the object's alpha, moved by `distance` along `angle` (degrees, 0 = right,
// 90 = down), blurred by `quality` box passes of width `blur` (stage pixels, a box of radius blur/2,
// scaled by the resolution), in one colour.
//
// Outer (default): the shadow lies under the object. Inner: the shadow is what the moved, blurred
// mask leaves uncovered inside the object, drawn on top of it. `knockout` removes the object and
// leaves the shadow only where the object was not (outer) or only inside it (inner); `hideObject`
// draws the shadow alone. Coverage saturates as in the glow: blurred mask × strength × shadow alpha,
// clamped to 1. The filter's `alpha()` fades the whole cached result when it is drawn.

#include "runtime/render/FragmentFilter.h"

namespace rt {

class DropShadowFilter : public FragmentFilter {
public:
    struct Params {
        float distance = 4.0f;
        float angle = 45.0f;  // degrees
        uint32_t color = 0x000000;
        float alpha = 1.0f;
        float blur = 4.0f;
        float strength = 1.0f;
        int quality = 1;
        bool inner = false;
        bool knockout = false;
        bool hideObject = false;
    };

    DropShadowFilter() = default;
    explicit DropShadowFilter(const Params& params) { setParams(params); }
    DropShadowFilter(float distance, float angle, uint32_t color, float alpha, float blur,
                     float strength = 1.0f, int quality = 1, bool inner = false, bool knockout = false,
                     bool hideObject = false);

    const Params& params() const { return _params; }
    void setParams(const Params& params);

    Result apply(const Bitmap& source) const override;
    // A plain outer shadow lies under the unchanged object, so its alpha can fade it alone.
    bool keepsObjectOnTop() const override {
        return !_params.inner && !_params.knockout && !_params.hideObject;
    }
    Result applyEffect(const Bitmap& source) const override;
    int margin() const override;

private:
    Result render(const Params& p, const Bitmap& source) const;

    Params _params;
};

}  // namespace rt

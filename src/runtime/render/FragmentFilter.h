#pragma once

// A filter applied on the CPU to the pixels of one display object. The display list renders the
// object into a bitmap, hands it to `apply`, uploads the result as a texture and keeps it until the
// object or the filter changes (`version`). `alpha` is applied when the cached result is drawn, so
// tweening it never redoes the filter.
//
// A filter whose result is an effect under an unchanged object (an outer glow or drop shadow) says so
// with `keepsObjectOnTop`: the display list then caches `applyEffect` alone, draws it with `alpha`
// and draws the object over it as usual, so fading the glow leaves the object as it is.

#include <cstdint>

#include "runtime/render/Bitmap.h"

namespace rt {

class FragmentFilter {
public:
    struct Result {
        Bitmap bitmap;
        int offsetX = 0;  // where the result's (0, 0) lies relative to the source's (0, 0)
        int offsetY = 0;
    };

    virtual ~FragmentFilter() = default;

    virtual Result apply(const Bitmap& source) const = 0;

    virtual bool keepsObjectOnTop() const { return false; }
    // The effect without the object; only asked of filters that keep the object on top.
    virtual Result applyEffect(const Bitmap& source) const { return apply(source); }

    // Pixels the result may extend beyond the source on each side (blur and shadow distance).
    virtual int margin() const { return 0; }

    // Changes whenever a parameter that changes the output of `apply` changes.
    uint64_t version() const { return _version; }

    float alpha() const { return _alpha; }
    void setAlpha(float alpha) { _alpha = alpha; }

    // The scale at which the object is rendered for filtering (a glow at half resolution is 0.5).
    float resolution() const { return _resolution; }
    void setResolution(float resolution) {
        _resolution = resolution;
        changed();
    }

protected:
    void changed() { ++_version; }

private:
    uint64_t _version = 1;
    float _alpha = 1.0f;
    float _resolution = 1.0f;
};

}  // namespace rt

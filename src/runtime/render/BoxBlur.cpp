/*
 * Blurs with prefix sums: blurLine sums a line once, so each output costs the same whatever the
 * radius, and apply runs it over rows with stride 1 and over columns with stride w.
 */
#include "runtime/render/BoxBlur.h"

#include <cmath>

namespace rt {

namespace {

// One box pass over `count` values spaced `stride` apart, starting at `first`.
void blurLine(float* first, int count, int stride, float radius, std::vector<double>& prefix) {
    int whole = static_cast<int>(std::floor(radius));
    // A radius of 1.5 gives whole 1 and fraction 0.5: three full weights and two halves sum to 4,
    // which is 2 × 1.5 + 1.
    float frac = radius - static_cast<float>(whole);
    float norm = 1.0f / (2.0f * radius + 1.0f);
    prefix.assign(static_cast<size_t>(count) + 1, 0.0);
    for (int i = 0; i < count; ++i) prefix[i + 1] = prefix[i] + first[static_cast<size_t>(i) * stride];
    auto sample = [&](int i) {
        return (i < 0 || i >= count) ? 0.0f : first[static_cast<size_t>(i) * stride];
    };
    // Results wait in their own buffer because sample still reads unblurred neighbours from the
    // line.
    std::vector<float> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        int lo = std::max(i - whole, 0), hi = std::min(i + whole, count - 1);
        double sum = prefix[hi + 1] - prefix[lo];
        if (frac > 0) sum += frac * (sample(i - whole - 1) + sample(i + whole + 1));
        out[i] = static_cast<float>(sum) * norm;
    }
    for (int i = 0; i < count; ++i) first[static_cast<size_t>(i) * stride] = out[i];
}

}  // namespace

void BoxBlur::apply(AlphaPlane& plane, float radiusX, float radiusY, int passes) {
    std::vector<double> prefix;
    float* data = plane.values().data();
    int w = plane.width(), h = plane.height();
    for (int pass = 0; pass < passes; ++pass) {
        if (radiusX > 0)
            for (int y = 0; y < h; ++y) blurLine(data + static_cast<size_t>(y) * w, w, 1, radiusX, prefix);
        if (radiusY > 0)
            for (int x = 0; x < w; ++x) blurLine(data + x, h, w, radiusY, prefix);
    }
}

int BoxBlur::reach(float radius, int passes) {
    if (radius <= 0 || passes <= 0) return 0;
    // Each pass spreads by the radius rounded up: 1.5 over 2 passes reaches 4 pixels.
    return static_cast<int>(std::ceil(radius)) * passes;
}

}  // namespace rt

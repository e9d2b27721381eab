// Small maths helpers. Point and rectangle arguments are any types with x, y (and width, height)
// members, so the display list's geometry types serve directly.
#pragma once

#include <cmath>
#include <numbers>

namespace tarnwick::utils {

class MathUtils {
public:
    // For negative a: b + (a remainder b), so a negative multiple of b gives b, not 0; otherwise
    // a remainder b. A zero b throws std::invalid_argument.
    static int negativeModulo(int a, int b);

    template <class P>
    static double slopeOfLine(const P& p, const P& q) {
        return (static_cast<double>(p.y) - q.y) / (static_cast<double>(p.x) - q.x);
    }
    template <class P>
    static double pythagoreanDistance(const P& p, const P& q) {
        return std::hypot(static_cast<double>(p.x) - q.x, static_cast<double>(p.y) - q.y);
    }
    static double degreesToRadians(double d) { return d * std::numbers::pi / 180; }
    static double radiansToDegrees(double r) { return r * 180 / std::numbers::pi; }

    // Strictly inside: a point on an edge is outside.
    template <class P, class R>
    static bool pointInBox(const P& p, const R& r) {
        return p.x > r.x && p.x < r.x + r.width && p.y > r.y && p.y < r.y + r.height;
    }

    // min above max throws std::invalid_argument; min equal to max is allowed.
    static double clamp(double value, double min, double max);

    // The value to that many decimal places, halves rounded up.
    static double correctFloatingPointError(double value, int digits = 5);
};

}  // namespace tarnwick::utils

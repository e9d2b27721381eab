#include "com/tarnwick/utils/MathUtils.h"

#include <stdexcept>

namespace tarnwick::utils {

int MathUtils::negativeModulo(int a, int b) {
    if (b == 0) throw std::invalid_argument("[MathUtils : Error] modulo by zero.");
    // The remainder of the most negative int by -1 overflows; it is 0 in exact arithmetic.
    if (b == -1) return a < 0 ? b : 0;
    if (a < 0) return b + a % b;
    return a % b;
}

double MathUtils::clamp(double value, double min, double max) {
    if (min > max) throw std::invalid_argument("[MathUtils : Error] min argument must be less then max.");
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

double MathUtils::correctFloatingPointError(double value, int digits) {
    double scale = std::pow(10.0, digits);
    return std::floor(value * scale + 0.5) / scale;
}

}  // namespace tarnwick::utils

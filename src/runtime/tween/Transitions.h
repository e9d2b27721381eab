#pragma once

// Easing curves by name, mapping progress 0..1 to an eased ratio (elastic ones overshoot).
//   "linear" (the default), "ease-in" and "ease-out" (quadratic), "ease-in-out", "ease-out-in",
//   "ease-in-quad", "ease-out-quad", "ease-in-out-quad", "ease-in-cubic", "ease-out-cubic",
//   "ease-in-out-cubic", "ease-in-sine", "ease-out-sine", "ease-in-out-sine", "ease-in-elastic",
//   "ease-out-elastic", "ease-in-out-elastic", "ease-in-back", "ease-out-back", "ease-in-out-back",
//   "ease-out-bounce".
// The camel-case spellings ("easeOut", "easeInOutElastic", ...) are accepted as well.

#include <functional>
#include <string>
#include <string_view>

namespace rt {

using Transition = std::function<float(float)>;

class Transitions {
public:
    // Throws std::invalid_argument for an unknown name.
    static Transition get(std::string_view name);
    static bool has(std::string_view name);
    // Adds or replaces a curve.
    static void registerTransition(std::string name, Transition fn);
};

}  // namespace rt

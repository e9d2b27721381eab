// The developer library's debug trace, list helpers and the accumulated scale of a display
// object.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "com/tarnwick/core/Props.h"

namespace rt {
class DisplayObject;
}

namespace tarnwick::utils {

class DataUtils {
public:
    // The library's trace switch: always on.
    static constexpr bool DEBUG_MODE = true;

    static void traceString(std::string_view value);
    // One trace line per property: name + " :: " + value.
    static void traceObject(const core::Props& object);

    // The object's scale times the scale of every ancestor; 1 for none.
    static double globalScaleX(const rt::DisplayObject* object);
    static double globalScaleY(const rt::DisplayObject* object);

    // For each position but the last, swaps it with position round(random x (length - 1)), random
    // being uniform in [0, 1) from the given source; returns the same list, reordered.
    template <class T>
    static std::vector<T>& randomizeArray(std::vector<T>& list, const std::function<double()>& random) {
        if (list.size() < 2) return list;
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            auto j = static_cast<std::size_t>(std::lround(random() * static_cast<double>(list.size() - 1)));
            if (j >= list.size()) j = list.size() - 1;
            std::swap(list[i], list[j]);
        }
        return list;
    }
};

}  // namespace tarnwick::utils

// What the device profile is worked out from: the operating-system text, the screen size in
// pixels and the screen density in dots per inch, as the device layer reports them.
#pragma once

#include <string>

namespace tarnwick::conf {

struct DeviceInfo {
    std::string os;
    int screenWidth = 0;
    int screenHeight = 0;
    double dpi = 0;
};

}  // namespace tarnwick::conf

// The device profile: the device class (`target`), feature flags and the UI scale, worked out
// once at start from the device by setDefaults(). Process-wide static settings, never persisted.
#pragma once

#include <string>
#include <string_view>

#include "com/tarnwick/conf/DeviceInfo.h"

namespace rt {
struct DeviceProfile;
}

namespace tarnwick::conf {

class PellSettings {
public:
    static constexpr std::string_view PHONE = "phone";
    static constexpr std::string_view TABLET_LOW = "tablet_low";
    static constexpr std::string_view TABLET_HIGH = "tablet_high";
    static constexpr std::string_view PC = "pc";

    // Empty until setDefaults.
    static std::string target;
    static bool allowAnimations;
    static bool cull;
    static bool cache;
    static double uiScale;

    // Applies the profile rules to the device, first match wins.
    static void setDefaults(const DeviceInfo& device);
    // The same rules on what the runtime's device layer reports.
    static void setDefaults(const rt::DeviceProfile& device);
};

}  // namespace tarnwick::conf

#include "com/tarnwick/conf/PellSettings.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "com/tarnwick/core/SingletonRegistry.h"
#include "runtime/device/DeviceProfile.h"

namespace tarnwick::conf {

std::string PellSettings::target;
bool PellSettings::allowAnimations = false;
bool PellSettings::cull = false;
bool PellSettings::cache = false;
double PellSettings::uiScale = 1;

namespace {

const bool registered = [] {
    core::SingletonRegistry::add("PellSettings", [] {
        PellSettings::target.clear();
        PellSettings::allowAnimations = false;
        PellSettings::cull = false;
        PellSettings::cache = false;
        PellSettings::uiScale = 1;
    });
    return true;
}();

bool containsAny(const std::string& text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return text.find(w) != std::string::npos; });
}

}  // namespace

void PellSettings::setDefaults(const rt::DeviceProfile& device) {
    setDefaults(DeviceInfo{device.os, device.screenWidth, device.screenHeight, device.dpi});
}

void PellSettings::setDefaults(const DeviceInfo& device) {
    std::string os = device.os;
    std::transform(os.begin(), os.end(), os.begin(), [](unsigned char c) { return std::tolower(c); });

    if (containsAny(os, {"ipod1,", "ipod2,", "ipod3,", "ipod4,", "iphone1,", "iphone2,", "iphone3,"})) {
        cache = true;
        allowAnimations = false;
        cull = false;
        target = PHONE;
        uiScale = 1;
    } else if (containsAny(os, {"ipad1,", "ipad2,"})) {
        allowAnimations = true;
        cull = true;
        target = TABLET_LOW;
        uiScale = 1;
    } else if (containsAny(os, {"ipad3,", "ipad4,", "ipad5,"})) {
        cache = true;
        allowAnimations = true;
        cull = true;
        target = TABLET_HIGH;
    } else if (os.find("linux") != std::string::npos) {
        cache = true;
        cull = true;
        allowAnimations = true;
        target = TABLET_HIGH;
        if (device.screenWidth >= 1800 && device.screenHeight >= 1080 && device.dpi > 300) uiScale = 1.75;
        if (device.screenWidth < 1800 || device.screenHeight < 1080) target = TABLET_LOW;
    } else {
        allowAnimations = true;
        cull = true;
        target = PC;
    }
}

}  // namespace tarnwick::conf

// The devices the window offers, each with the UI scale its profile gives, and a step that puts a
// test's stage on one of them as the window does: the stage is the device's whole screen.
#pragma once

#include <gtest/gtest.h>

#include "com/tarnwick/conf/PellSettings.h"
#include "runtime/device/DeviceProfile.h"
#include "runtime/display/Stage.h"

namespace qlmtest {

struct DeviceScale {
    const char* device;
    double uiScale;
};

inline constexpr DeviceScale kWindowDevices[] = {
    {"tablet", 1.75}, {"phone", 1}, {"small-tablet", 1}, {"pc", 1}};

// The device's profile, with the settings worked out from it and the stage at its screen's size;
// null (with a failure) for a device the runtime does not know.
inline const rt::DeviceProfile* putStageOnDevice(rt::Stage& stage, const DeviceScale& row) {
    const rt::DeviceProfile* device = rt::DeviceProfile::find(row.device);
    EXPECT_NE(device, nullptr) << row.device;
    if (!device) return nullptr;
    tarnwick::conf::PellSettings::uiScale = 1;  // as the process starts
    tarnwick::conf::PellSettings::setDefaults(*device);
    EXPECT_DOUBLE_EQ(tarnwick::conf::PellSettings::uiScale, row.uiScale);
    stage.setStageSize(device->screenWidth, device->screenHeight);
    stage.setNativeSize(device->screenWidth, device->screenHeight);
    return device;
}

}  // namespace qlmtest

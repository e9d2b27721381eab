// Every interface screen `quillmere --help` offers, laid out on every device's stage: each visible
// control that takes touches lies inside the stage, each text inside the stage, inside its own box
// and inside the picture it is printed on, no two texts print over each other, and each text
// stands out enough from what lies around it to be read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ListedScreens.h"
#include "UiScreens.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/StageFrameTicker.h"
#include "runtime/device/DeviceProfile.h"
#include "runtime/display/Stage.h"
#include "support/FreshState.h"
#include "support/ScreenLayout.h"
#include "support/Screenshots.h"

namespace fs = std::filesystem;

namespace {

class ScreenLayout : public qlmtest::FreshState {};

// The moments a screen is looked at: while it opens, while its sequences run, and settled.
constexpr double LOOKS[] = {0.5, 2, 4, 8, 16};

TEST_F(ScreenLayout, EveryListedScreenLiesInsideTheStageOnEveryDevice) {
    std::vector<std::string> screens = qlmtest::listedScreens(std::string(QLM_BINARY_DIR) + "/app/quillmere");
    ASSERT_GE(screens.size(), 13u) << "--help lists too few screens";
    fs::path content = fs::path(QLM_BINARY_DIR) / "content";
    if (!fs::exists(content / "asset_map.json")) GTEST_SKIP() << "the sample content is not compiled";
    auto backend = rt::SdlRenderBackend::headless();
    // The desktop first: the share of the stage each screen covers there is the measure of the others.
    std::vector<rt::DeviceProfile> devices = rt::DeviceProfile::all();
    std::stable_partition(devices.begin(), devices.end(), [](const auto& d) { return d.name == "pc"; });
    std::map<std::string, float> desktopShare;
    for (const rt::DeviceProfile& device : devices) {
        for (const std::string& name : screens) {
            SCOPED_TRACE(name + " on " + device.name);
            rt::Stage stage(static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight));
            // Timers step with the frames, as in the program.
            tarnwick::core::FrameTicker::setCurrent(
                std::make_shared<tarnwick::core::StageFrameTicker>(stage));
            {
                quillmere::UiScreens screen(stage, content, name, device);
                double at = 0;
                std::set<std::string> seen;
                for (double look : LOOKS) {
                    for (; at < look; at += 1.0 / 30) stage.advanceFrame(1.0 / 30, nullptr);
                    for (const std::string& fault : qlmtest::layoutFaults(stage))
                        if (seen.insert(fault).second) ADD_FAILURE() << "at " << look << " s: " << fault;
                }
                // Settled: every text reads against what lies around it.
                for (const std::string& fault : qlmtest::contrastFaults(stage, *backend))
                    ADD_FAILURE() << fault;
                // For a person to look at: build/screenshots/layout-<screen>-<device>.png.
                qlmtest::writeScreenshot(stage, *backend, "layout-" + name + "-" + device.name, 0, 1024);
                // A screen drawn for the desktop and left at that size on a larger screen.
                rt::Rect drawn = qlmtest::drawnBounds(stage);
                float share = std::max(drawn.width / static_cast<float>(stage.stageWidth()),
                                       drawn.height / static_cast<float>(stage.stageHeight()));
                if (device.name == "pc")
                    desktopShare[name] = share;
                else
                    EXPECT_GE(share, 0.75f * desktopShare[name])
                        << "the screen covers " << drawn.width << " x " << drawn.height << " of "
                        << stage.stageWidth() << " x " << stage.stageHeight() << ", against "
                        << desktopShare[name] << " of the desktop's";
            }
            stage.releasePainter();
            tarnwick::core::FrameTicker::setCurrent(nullptr);
            tarnwick::conf::PellSettings::uiScale = 1;
        }
    }
}

}  // namespace

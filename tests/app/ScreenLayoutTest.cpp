// Every interface screen `quillmere --help` offers, laid out on every device's stage: each visible
// control that takes touches lies inside the stage, each text inside the stage, inside its own box
// and inside the picture it is printed on, no two texts print over each other, and each text
// stands out enough from what lies around it to be read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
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

// One case a device, so that the devices are laid out side by side.
class ScreenLayout : public qlmtest::FreshState, public ::testing::WithParamInterface<rt::DeviceProfile> {};

// The moments a screen is looked at: while it opens, while its sequences run, and settled.
constexpr double LOOKS[] = {0.5, 2, 4, 8, 16};

// Lays the screen out on the device and runs it through its looks, checking each look when `check`
// holds; gives the share of the stage the settled screen covers, and in `drawn` what it covers.
float layOut(const fs::path& content, const std::string& name, const rt::DeviceProfile& device,
             rt::SdlRenderBackend& backend, bool check, rt::Rect& drawn) {
    rt::Stage stage(static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight));
    // Timers step with the frames, as in the program.
    tarnwick::core::FrameTicker::setCurrent(std::make_shared<tarnwick::core::StageFrameTicker>(stage));
    float share = 0;
    {
        quillmere::UiScreens screen(stage, content, name, device);
        double at = 0;
        std::set<std::string> seen;
        for (double look : LOOKS) {
            for (; at < look; at += 1.0 / 30) stage.advanceFrame(1.0 / 30, nullptr);
            if (!check) continue;
            for (const std::string& fault : qlmtest::layoutFaults(stage))
                if (seen.insert(fault).second) ADD_FAILURE() << "at " << look << " s: " << fault;
        }
        if (check) {
            // Settled: every text reads against what lies around it.
            for (const std::string& fault : qlmtest::contrastFaults(stage, backend)) ADD_FAILURE() << fault;
            // For a person to look at: build/screenshots/layout-<screen>-<device>.png.
            qlmtest::writeScreenshot(stage, backend, "layout-" + name + "-" + device.name, 0, 1024);
        }
        drawn = qlmtest::drawnBounds(stage);
        share = std::max(drawn.width / static_cast<float>(stage.stageWidth()),
                         drawn.height / static_cast<float>(stage.stageHeight()));
    }
    stage.releasePainter();
    tarnwick::core::FrameTicker::setCurrent(nullptr);
    tarnwick::conf::PellSettings::uiScale = 1;
    return share;
}

TEST_P(ScreenLayout, EveryListedScreenLiesInsideTheStage) {
    std::vector<std::string> screens = qlmtest::listedScreens(std::string(QLM_BINARY_DIR) + "/app/quillmere");
    ASSERT_GE(screens.size(), 13u) << "--help lists too few screens";
    fs::path content = fs::path(QLM_BINARY_DIR) / "content";
    if (!fs::exists(content / "asset_map.json")) GTEST_SKIP() << "the sample content is not compiled";
    auto backend = rt::SdlRenderBackend::headless();
    const rt::DeviceProfile& device = GetParam();
    auto& all = rt::DeviceProfile::all();
    auto pc = std::find_if(all.begin(), all.end(), [](const auto& d) { return d.name == "pc"; });
    for (const std::string& name : screens) {
        SCOPED_TRACE(name + " on " + device.name);
        rt::Rect drawn;
        // The share of the stage each screen covers on the desktop is the measure of the others.
        float desktop =
            device.name == "pc" || pc == all.end() ? 0 : layOut(content, name, *pc, *backend, false, drawn);
        float share = layOut(content, name, device, *backend, true, drawn);
        // A screen drawn for the desktop and left at that size on a larger screen.
        EXPECT_GE(share, 0.75f * desktop) << "the screen covers " << drawn.width << " x " << drawn.height
                                          << ", against " << desktop << " of the stage on the desktop";
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, ScreenLayout, ::testing::ValuesIn(rt::DeviceProfile::all()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace

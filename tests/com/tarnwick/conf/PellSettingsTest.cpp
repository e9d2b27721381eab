/*
 * Checks which settings a device description leads to. PellSettings keeps its values in static
 * members, so a test calls setDefaults and then reads target, the flags and uiScale straight from
 * the class. One table uses hand-written device data, another the named profiles of the window,
 * and a last test calls setDefaults twice in a row to see what is carried over. That state is
 * shared by the whole process, so the table loops reset it before each row.
 */
#include "com/tarnwick/conf/PellSettings.h"

#include <gtest/gtest.h>

#include "com/tarnwick/core/SingletonRegistry.h"
#include "runtime/device/DeviceProfile.h"
#include "support/FreshState.h"

namespace tarnwick::conf {
namespace {

// Rows are filled by position, so the three flags must stay in the order cache, animations, cull;
// they share one type, and a swap would still compile. The target is a view and owns no text.
struct ProfileCase {
    const char* name;
    DeviceInfo device;
    std::string_view target;
    bool cache, animations, cull;
    double scale;
};

class PellSettingsTest : public qlmtest::FreshState {};

TEST_F(PellSettingsTest, ProfileRulesByDevice) {
    // Flags not named by a rule keep their defaults (cache false, scale 1).
    const ProfileCase cases[] = {
        {"old phone", {"iPhone OS 6.1 iPhone3,1", 640, 960, 326}, PellSettings::PHONE, true, false, false, 1},
        {"old music player",
         {"iPhone OS 5.0 iPod4,1", 640, 960, 326},
         PellSettings::PHONE,
         true,
         false,
         false,
         1},
        {"first tablets",
         {"iPhone OS 6.0 iPad2,5", 1024, 768, 132},
         PellSettings::TABLET_LOW,
         false,
         true,
         true,
         1},
        {"later tablets",
         {"iPhone OS 7.0 iPad4,1", 2048, 1536, 264},
         PellSettings::TABLET_HIGH,
         true,
         true,
         true,
         1},
        {"newer phone is no rule 1 match",
         {"iPhone OS 7.0 iPhone5,2", 640, 1136, 326},
         PellSettings::PC,
         false,
         true,
         true,
         1},
        {"android tablet at 320 dpi",
         {"Linux 3.4.0", 2048, 1536, 320},
         PellSettings::TABLET_HIGH,
         true,
         true,
         true,
         1.75},
        {"full hd at 320 dpi",
         {"Linux 3.4.0", 1920, 1080, 320},
         PellSettings::TABLET_HIGH,
         true,
         true,
         true,
         1.75},
        {"full hd at 240 dpi",
         {"Linux 3.4.0", 1920, 1080, 240},
         PellSettings::TABLET_HIGH,
         true,
         true,
         true,
         1},
        {"exactly 300 dpi is not above",
         {"Linux 3.4.0", 1920, 1080, 300},
         PellSettings::TABLET_HIGH,
         true,
         true,
         true,
         1},
        {"small tablet", {"Linux 3.0.31", 1280, 800, 213}, PellSettings::TABLET_LOW, true, true, true, 1},
        {"wide but short", {"Linux", 1920, 1000, 400}, PellSettings::TABLET_LOW, true, true, true, 1},
        {"upper case os text",
         {"LINUX 3.4", 1800, 1080, 301},
         PellSettings::TABLET_HIGH,
         true,
         true,
         true,
         1.75},
        {"desktop", {"Windows 10", 1920, 1080, 96}, PellSettings::PC, false, true, true, 1},
    };
    // Rows sit on both sides of the limits: 300 dpi gives scale 1 and 301 gives 1.75, while 1920
    // by 1000 falls to TABLET_LOW where 1800 by 1080 still reaches TABLET_HIGH.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // setDefaults leaves alone what its matching rule does not name, so without the reset a
        // row would inherit from the one before. The newer phone expects cache false right after
        // the later tablets set it to true.
        core::SingletonRegistry::resetAll();
        PellSettings::setDefaults(c.device);
        EXPECT_EQ(PellSettings::target, c.target);
        EXPECT_EQ(PellSettings::cache, c.cache);
        EXPECT_EQ(PellSettings::allowAnimations, c.animations);
        EXPECT_EQ(PellSettings::cull, c.cull);
        EXPECT_DOUBLE_EQ(PellSettings::uiScale, c.scale);
    }
}

TEST_F(PellSettingsTest, NamedDevicesOfTheWindow) {
    struct Case {
        const char* device;
        std::string_view target;
        double scale;
    } cases[] = {
        {"tablet", PellSettings::TABLET_HIGH, 1.75},
        {"phone", PellSettings::TABLET_LOW, 1},
        {"small-tablet", PellSettings::TABLET_LOW, 1},
        {"pc", PellSettings::PC, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        core::SingletonRegistry::resetAll();
        const rt::DeviceProfile* profile = rt::DeviceProfile::find(c.device);
        // Has to be the fatal form, since the next statement dereferences the pointer.
        ASSERT_NE(profile, nullptr) << "the window no longer offers this device";
        PellSettings::setDefaults(*profile);
        EXPECT_EQ(PellSettings::target, c.target);
        EXPECT_DOUBLE_EQ(PellSettings::uiScale, c.scale);
    }
}

TEST_F(PellSettingsTest, RulesThatLeaveAFlagUntouchedKeepItsEarlierValue) {
    PellSettings::cache = true;
    PellSettings::uiScale = 2;
    PellSettings::setDefaults({"Mac OS 10.9", 1440, 900, 110});
    EXPECT_TRUE(PellSettings::cache) << "the desktop rule leaves the cache flag as it was";
    EXPECT_DOUBLE_EQ(PellSettings::uiScale, 2);
    // No reset comes in between, so the 2 set by hand stays until this rule writes 1.
    PellSettings::setDefaults({"iPhone OS 6 iPad1,1", 1024, 768, 132});
    EXPECT_DOUBLE_EQ(PellSettings::uiScale, 1) << "the first-tablet rule sets the scale";
}

}  // namespace
}  // namespace tarnwick::conf

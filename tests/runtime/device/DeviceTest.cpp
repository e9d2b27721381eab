/*
 * Checks the built-in device profiles, the choice of one from the command line, and the state a
 * Device keeps on top of its profile. A Device is built from a profile or from nothing, then
 * driven through its setters, and the callbacks, log lines and stored lists are compared with what
 * was asked of it.
 */
#include "runtime/device/Device.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace rt {
namespace {

TEST(DeviceProfile, DefaultIsTheAndroidTabletAndNamesAreUnique) {
    const auto& profile = DeviceProfile::defaultProfile();
    EXPECT_EQ(profile.name, "tablet");
    EXPECT_EQ(profile.screenWidth, 2048);
    EXPECT_EQ(profile.screenHeight, 1536);
    EXPECT_EQ(profile.dpi, 320);
    std::set<std::string> names;
    // insert reports false for a name already in the set, so a duplicate fails here with its name.
    for (const auto& p : DeviceProfile::all()) EXPECT_TRUE(names.insert(p.name).second) << p.name;
    for (const char* name : {"phone", "small-tablet", "pc"})
        EXPECT_NE(DeviceProfile::find(name), nullptr) << name;
    // Leaving out the first letter matches both "Linux" and "linux".
    EXPECT_EQ(DeviceProfile::find("pc")->os.find("inux"), std::string::npos)
        << "the desktop must not pass for Android";
}

TEST(DeviceProfile, ReadsTheDeviceArgument) {
    struct Row {
        const char* name;
        // The first entry stands for the program name, as in argv.
        std::vector<const char*> args;
        // Empty when the argument is absent, which is not an error. Rows that throw never read it.
        std::optional<std::string> expected;
        bool throws;
    };
    const Row rows[] = {
        {"absent", {"quillmere", "--headless"}, std::nullopt, false},
        {"separate value", {"quillmere", "--device", "phone"}, "phone", false},
        {"joined value", {"quillmere", "--device=pc", "--headless"}, "pc", false},
        {"last one wins", {"quillmere", "--device", "pc", "--device", "small-tablet"}, "small-tablet", false},
        {"unknown", {"quillmere", "--device", "toaster"}, std::nullopt, true},
        {"missing value", {"quillmere", "--device"}, std::nullopt, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.throws) {
            EXPECT_THROW(DeviceProfile::fromArguments(static_cast<int>(row.args.size()), row.args.data()),
                         std::invalid_argument);
        } else {
            EXPECT_EQ(DeviceProfile::fromArguments(static_cast<int>(row.args.size()), row.args.data()),
                      row.expected);
        }
    }
}

TEST(Device, LanguageIsTheFirstPreferredAsTwoLowerCaseLetters) {
    struct Row {
        std::vector<std::string> languages;
        const char* expected;
    };
    // "EN" is lowered and "de_DE" is cut at two letters, so either separator works. An empty list
    // and the one-letter "x" give no usable code and fall back to "en".
    const Row rows[] = {
        {{"pt-BR", "en-US"}, "pt"}, {{"EN"}, "en"}, {{}, "en"}, {{"x"}, "en"}, {{"de_DE"}, "de"}};
    for (const auto& row : rows) {
        DeviceProfile profile = DeviceProfile::defaultProfile();
        profile.languages = row.languages;
        EXPECT_EQ(Device(profile).language(), row.expected);
    }
}

TEST(Device, ActivationChangesAreReportedOnce) {
    Device device;
    std::vector<std::string> seen;
    device.setOnActivate([&] { seen.push_back("activate"); });
    device.setOnDeactivate([&] { seen.push_back("deactivate"); });
    // A new device starts active, so this call changes nothing and must stay silent, as must the
    // second deactivate below. Of the four calls two are real changes.
    device.activate();  // already active
    device.deactivate();
    device.deactivate();
    EXPECT_FALSE(device.isActive());
    device.activate();
    EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST(Device, HeadlessClipboardAlertsAndAddressesAreKeptAndLogged) {
    Device device;
    std::vector<std::string> log;
    device.setLog([&](const std::string& line) { log.push_back(line); });
    device.setClipboardText("VEX-1234");
    EXPECT_EQ(device.clipboardText(), "VEX-1234");
    device.showAlert("Update", "A new version is available");
    device.openUrl("https://example.invalid/store");
    ASSERT_EQ(device.alerts().size(), 1u);
    EXPECT_EQ(device.alerts()[0].message, "A new version is available");
    EXPECT_EQ(device.openedUrls(), std::vector<std::string>{"https://example.invalid/store"});
    // Three calls were made but two lines are expected, and the first is the alert: setting the
    // clipboard text must log nothing.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("A new version is available"), std::string::npos);
}

TEST(Device, GuidsAreUpperHexGroupsAndDistinct) {
    // 8 + 4 + 4 + 4 + 12 digits and four hyphens give the 36 characters checked below.
    std::regex shape("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string id = Device::newGuid();
        EXPECT_EQ(id.size(), 36u);
        EXPECT_TRUE(std::regex_match(id, shape)) << id;
        seen.insert(id);
    }
    // The set drops repeats, so a size of 50 means that no two ids were equal.
    EXPECT_EQ(seen.size(), 50u);
}

}  // namespace
}  // namespace rt

/*
 * Feeds QLMConfig inline XML texts, a platform host and a settings lookup, then reads the results
 * from static members of QLMConfig and QLMConstants. Those members are process-wide, so one load's
 * values stay visible to the next until the singleton registry is reset. The device-target test
 * resets it for each row, while the others leave their starting state to the fixture's base. The
 * values held before a load, such as 8 chapters, tell a setting that was written from one that was
 * left alone.
 */
#include "qlm/QLMConfig.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "qlm/QLMConstants.h"
#include "support/FreshState.h"

namespace qlm {
namespace {

using tarnwick::conf::PellSettings;

// The chapter count of 10 and the difference count of 0 differ from the 8 and 7 held before a
// load, so those checks can't pass on untouched values.
constexpr const char* SHIPPED = R"(<?xml version="1.0" encoding="utf-8"?>
<Config>
  <NUM_CHAPTERS value="10"/>
  <NUM_PREMIUM_CHAPTERS value="0"/>
  <NUM_DIFFERENCE_CHAPTERS value="0"/>
  <ISO_SHEETS>
    <pc value="commonAssets,commonAssets2,ambients1,ambients2,ambients3,ambients4"/>
    <tablet_high value="commonAssets,commonAssets2,ambients1,ambients2,ambients3,ambients4"/>
    <tablet_low value="commonAssets,commonAssets2,staticIsos"/>
  </ISO_SHEETS>
  <STATIC_CONTENT_URL value="https://cdn.example/static"/>
</Config>)";

class QLMConfigTest : public qlmtest::FreshState {};

TEST_F(QLMConfigTest, ShippedFileByDeviceTarget) {
    struct Case {
        std::string target;
        const char* sheets;
    } cases[] = {
        {"pc", "commonAssets,commonAssets2,ambients1,ambients2,ambients3,ambients4"},
        {"tablet_high", "commonAssets,commonAssets2,ambients1,ambients2,ambients3,ambients4"},
        {"tablet_low", "commonAssets,commonAssets2,staticIsos"},
        {"phone", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // Clears the previous row's sheets and counts. It comes before the target is set, so that
        // the row's own target is what the load sees.
        tarnwick::core::SingletonRegistry::resetAll();
        PellSettings::target = c.target;
        QLMConfig::loadConfiguration(SHIPPED);
        EXPECT_EQ(QLMConstants::NUM_CHAPTERS, 10);
        EXPECT_EQ(QLMConstants::NUM_PREMIUM_CHAPTERS, 0);
        EXPECT_EQ(QLMConstants::NUM_DIFFERENCE_CHAPTERS, 0);
        // The target selects the child of ISO_SHEETS with the same name. "phone" and the empty
        // target have no such child, and the result is an empty text, not an error or another
        // device's list.
        EXPECT_EQ(QLMConstants::ISO_SHEETS, c.sheets);
        EXPECT_EQ(QLMConstants::STATIC_CONTENT_URL, "https://cdn.example/static");
    }
}

// A missing element means different things by kind: a count keeps the value it had (8 and 7 here),
// while a text is overwritten with an empty one.
TEST_F(QLMConfigTest, MissingElementsKeepCountsAndEmptyTheTexts) {
    PellSettings::target = "pc";
    // Seeded so that a text the load empties can be told from one it never touched.
    QLMConstants::ISO_SHEETS = "old";
    QLMConfig::loadConfiguration("<Config><NUM_PREMIUM_CHAPTERS value='2'/></Config>");
    EXPECT_EQ(QLMConstants::NUM_CHAPTERS, 8);
    EXPECT_EQ(QLMConstants::NUM_PREMIUM_CHAPTERS, 2);
    EXPECT_EQ(QLMConstants::NUM_DIFFERENCE_CHAPTERS, 7);
    EXPECT_EQ(QLMConstants::ISO_SHEETS, "");
    EXPECT_EQ(QLMConstants::STATIC_CONTENT_URL, "");
}

TEST_F(QLMConfigTest, MalformedFilesThrowAndChangeNothing) {
    const char* bad[] = {
        "<Config><NUM_CHAPTERS value='ten'/></Config>",
        "<Config><NUM_CHAPTERS/></Config>",
        "<Config><NUM_CHAPTERS value='3'/><NUM_PREMIUM_CHAPTERS value='1x'/></Config>",
        "<Settings/>",
        "<Config><NUM_CHAPTERS value='3'>",
        "<!DOCTYPE Config [<!ENTITY n '12'>]><Config><NUM_CHAPTERS value='&n;'/></Config>",
        "<Config><NUM_CHAPTERS value='1e300'/></Config>",
        "<Config><NUM_CHAPTERS value='2147483648'/></Config>",
        "<Config><NUM_DIFFERENCE_CHAPTERS value='-4'/></Config>",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(QLMConfig::loadConfiguration(text), std::runtime_error);
        // The third text is the telling one: a good 3 stands before the bad "1x", so a loader that
        // stored each value as it parsed would leave 3 here instead of 8.
        EXPECT_EQ(QLMConstants::NUM_CHAPTERS, 8);
    }
    // The loop has already shown that this text throws, so this block looks just at the message,
    // which must start with the class's tag.
    try {
        QLMConfig::loadConfiguration("<Config><NUM_CHAPTERS value='ten'/></Config>");
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("[QLMConfig : Error]", 0), 0u) << e.what();
    }
}

TEST_F(QLMConfigTest, TokenFollowsThePlatformHost) {
    struct Case {
        std::optional<std::string> host;
        std::string expected;
    } cases[] = {
        {"platform-qa.example.com", QLMConfig::MIXPANEL_TOKEN_TESTING},
        {"platform-dev.example.com", QLMConfig::MIXPANEL_TOKEN_TESTING},
        {"platform.example.com", QLMConfig::MIXPANEL_TOKEN_PRODUCTION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.host);
        QLMConfig::selectModeByPlatformHost(c.host);
        EXPECT_EQ(QLMConfig::MIXPANEL_TOKEN, c.expected);
    }
    // The last row left the production token selected. A missing host must keep it, and a fall
    // back to testing would show here, so this step has to follow the loop.
    QLMConfig::selectModeByPlatformHost(std::nullopt);
    EXPECT_EQ(QLMConfig::MIXPANEL_TOKEN, QLMConfig::MIXPANEL_TOKEN_PRODUCTION) << "no host leaves the token";
}

TEST_F(QLMConfigTest, SettingsReplaceShippedKeysOnlyWhereGiven) {
    std::string shippedProd = QLMConfig::MIXPANEL_TOKEN_PRODUCTION;
    EXPECT_EQ(QLMConfig::MIXPANEL_TOKEN_TESTING.size(), 32u);
    // The lookup is asked by setting name; nullopt means "not given" and keeps the shipped key, as
    // the production token shows below.
    QLMConfig::loadSettings([](const std::string& name) -> std::optional<std::string> {
        if (name == "MIXPANEL_TOKEN_TESTING") return "00112233445566778899aabbccddeeff";
        if (name == "GOOGLE_ANALYTICS_ANDROID_PROD") return "UA-1-7";
        return std::nullopt;
    });
    EXPECT_EQ(QLMConfig::MIXPANEL_TOKEN_TESTING, "00112233445566778899aabbccddeeff");
    // Testing is the mode in force until a host is chosen, so the token in use must follow the
    // replaced testing key and not keep the old text.
    EXPECT_EQ(QLMConfig::MIXPANEL_TOKEN, QLMConfig::MIXPANEL_TOKEN_TESTING);
    EXPECT_EQ(QLMConfig::MIXPANEL_TOKEN_PRODUCTION, shippedProd);
    EXPECT_EQ(QLMConfig::GOOGLE_ANALYTICS_ANDROID_PROD, "UA-1-7");
}

TEST_F(QLMConfigTest, TraceWritesOnlyInDebugMode) {
    QLMConfig::traceString("[Test] one");
    QLMConfig::DEBUG_MODE = false;
    QLMConfig::traceString("[Test] two");
    EXPECT_EQ(traced(), (std::vector<std::string>{"[Test] one"}));
}

TEST_F(QLMConfigTest, ResetRestoresEverySwitchAndConstant) {
    QLMConfig::DEBUG_MODE = false;
    QLMConfig::HO_ALPHA = true;
    QLMConfig::HO_ALPHA_START = "M";
    QLMConfig::NEXT_HO = "Lamp";
    QLMConfig::SERVER_VERSION = "7";
    // Selects production first, since the token goes back to the testing one on reset and would
    // otherwise look the same before and after.
    QLMConfig::selectModeByPlatformHost("platform.example.com");
    QLMConfig::loadConfiguration(
        "<Config><NUM_CHAPTERS value='10'/><STATIC_CONTENT_URL value='x'/></Config>");
    tarnwick::core::SingletonRegistry::resetAll();
    EXPECT_TRUE(QLMConfig::DEBUG_MODE);
    EXPECT_FALSE(QLMConfig::HO_ALPHA);
    EXPECT_EQ(QLMConfig::HO_ALPHA_START, "A");
    EXPECT_EQ(QLMConfig::NEXT_HO, "");
    EXPECT_EQ(QLMConfig::SERVER_VERSION, "");
    EXPECT_EQ(QLMConfig::MIXPANEL_TOKEN, QLMConfig::MIXPANEL_TOKEN_TESTING);
    EXPECT_EQ(QLMConstants::NUM_CHAPTERS, 8);
    EXPECT_EQ(QLMConstants::STATIC_CONTENT_URL, QLMConstants::DEFAULT_STATIC_CONTENT_URL);
}

}  // namespace
}  // namespace qlm

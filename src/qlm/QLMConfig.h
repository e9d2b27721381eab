// The game's debug and test switches, the client version, the debug trace function, the choice
// of analytics token by platform host, and the reader of the configuration file "xml/config.xml".
//
// The analytics tokens and property ids are settings: they start with the shipped values and
// loadSettings() replaces any that the settings source names (by default the environment,
// variables "QLM_" + member name, e.g. QLM_MIXPANEL_TOKEN_PRODUCTION).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace qlm {

class QLMConfig {
public:
    static bool DEBUG_MODE;
    static bool RESET_QUESTS;
    static bool START_QUESTS;
    static bool HO_UNLOCKED;
    static bool HO_ALPHA;
    static std::string HO_ALPHA_START;
    static std::string NEXT_HO;
    static std::string TEST_USER;
    static constexpr std::string_view VERSION = "v 0.0.43";
    static std::string SERVER_VERSION;
    static bool SECURE;

    static std::string MIXPANEL_TOKEN_TESTING;
    static std::string MIXPANEL_TOKEN_PRODUCTION;
    static std::string MIXPANEL_TOKEN;
    static std::string GOOGLE_ANALYTICS_FACEBOOK_DEV;
    static std::string GOOGLE_ANALYTICS_FACEBOOK_PROD;
    static std::string GOOGLE_ANALYTICS_IOS_DEV;
    static std::string GOOGLE_ANALYTICS_IOS_PROD;
    static std::string GOOGLE_ANALYTICS_ANDROID_DEV;
    static std::string GOOGLE_ANALYTICS_ANDROID_PROD;
    static std::string GOOGLE_ANALYTICS_AMAZON_DEV;
    static std::string GOOGLE_ANALYTICS_AMAZON_PROD;

    // Writes the text to the debug log while DEBUG_MODE is set.
    static void traceString(std::string_view text);

    // No host changes nothing; a host containing "-dev" or "-qa" selects the testing token,
    // any other the production token.
    static void selectModeByPlatformHost(const std::optional<std::string>& host);

    // Reads the configuration document into QLMConstants (chapter counts, the town sheets of the
    // device target, the static-content address). A number that does not read as one throws
    // std::runtime_error tagged "[QLMConfig : Error]".
    static void loadConfiguration(const pugi::xml_document& xml);
    // Parses the text first (no DTD, no entity expansion); malformed text throws the same way.
    static void loadConfiguration(std::string_view xmlText);

    using SettingLookup = std::function<std::optional<std::string>(const std::string& name)>;
    // Replaces the tokens and property ids that the lookup names; MIXPANEL_TOKEN follows the
    // testing token unless a mode was selected.
    static void loadSettings(const SettingLookup& lookup);
    static SettingLookup environmentSettings();
};

}  // namespace qlm

/*
 * Keeps the game's switches and analytics ids in static members and fills them from outside.
 * loadConfiguration copies the configuration document into QLMConstants, loadSettings overwrites
 * ids through a table of name, field and shipped value, and selectModeByPlatformHost picks which
 * of two tokens becomes MIXPANEL_TOKEN. That active token is a copy, so each step that changes its
 * source has to refresh it. A registered function puts all the members here back to their starting
 * values.
 */
#include "qlm/QLMConfig.h"

#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>
#include <stdexcept>
#include <utility>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "qlm/QLMConstants.h"
#include "runtime/io/XmlDocument.h"

namespace qlm {

namespace {

// Shipped values of the analytics settings.
constexpr std::string_view SHIPPED_MIXPANEL_TESTING = "4f1c2a9e7b3d5c8a6e0f1b2d3c4a5e6f";
constexpr std::string_view SHIPPED_MIXPANEL_PRODUCTION = "9a8b7c6d5e4f30211f2e3d4c5b6a7980";
// Each property id is this prefix plus one digit, "2" to "9". The digits are written both in the
// member definitions and in settings(), and the two must agree or a reset would give other ids
// than a fresh start.
constexpr std::string_view SHIPPED_GA_PREFIX = "UA-31415926-";

}  // namespace

// The starting values from here to SECURE are repeated in the reset function below; change both
// together.
bool QLMConfig::DEBUG_MODE = true;
bool QLMConfig::RESET_QUESTS = false;
bool QLMConfig::START_QUESTS = true;
bool QLMConfig::HO_UNLOCKED = false;
bool QLMConfig::HO_ALPHA = false;
std::string QLMConfig::HO_ALPHA_START = "A";
std::string QLMConfig::NEXT_HO;
std::string QLMConfig::TEST_USER = "-11";
std::string QLMConfig::SERVER_VERSION;
bool QLMConfig::SECURE = false;
std::string QLMConfig::MIXPANEL_TOKEN_TESTING{SHIPPED_MIXPANEL_TESTING};
std::string QLMConfig::MIXPANEL_TOKEN_PRODUCTION{SHIPPED_MIXPANEL_PRODUCTION};
// Starts as the testing token, so that one is in use until a host selects production.
std::string QLMConfig::MIXPANEL_TOKEN{SHIPPED_MIXPANEL_TESTING};
std::string QLMConfig::GOOGLE_ANALYTICS_FACEBOOK_DEV = std::string(SHIPPED_GA_PREFIX) + "2";
std::string QLMConfig::GOOGLE_ANALYTICS_FACEBOOK_PROD = std::string(SHIPPED_GA_PREFIX) + "3";
std::string QLMConfig::GOOGLE_ANALYTICS_IOS_DEV = std::string(SHIPPED_GA_PREFIX) + "4";
std::string QLMConfig::GOOGLE_ANALYTICS_IOS_PROD = std::string(SHIPPED_GA_PREFIX) + "5";
std::string QLMConfig::GOOGLE_ANALYTICS_ANDROID_DEV = std::string(SHIPPED_GA_PREFIX) + "6";
std::string QLMConfig::GOOGLE_ANALYTICS_ANDROID_PROD = std::string(SHIPPED_GA_PREFIX) + "7";
std::string QLMConfig::GOOGLE_ANALYTICS_AMAZON_DEV = std::string(SHIPPED_GA_PREFIX) + "8";
std::string QLMConfig::GOOGLE_ANALYTICS_AMAZON_PROD = std::string(SHIPPED_GA_PREFIX) + "9";

namespace {

// One replaceable id: the name a lookup is asked for, the member it writes to, and the value a
// reset restores.
struct Setting {
    const char* name;
    std::string* field;
    std::string shipped;
};

// Built on first use and shared by loadSettings and the reset. MIXPANEL_TOKEN is not listed
// because it is derived from the two tokens that are. A new id needs a row here, or it can neither
// be replaced nor reset.
std::vector<Setting>& settings() {
    static std::vector<Setting> list = {
        {"MIXPANEL_TOKEN_TESTING", &QLMConfig::MIXPANEL_TOKEN_TESTING, std::string(SHIPPED_MIXPANEL_TESTING)},
        {"MIXPANEL_TOKEN_PRODUCTION", &QLMConfig::MIXPANEL_TOKEN_PRODUCTION,
         std::string(SHIPPED_MIXPANEL_PRODUCTION)},
        {"GOOGLE_ANALYTICS_FACEBOOK_DEV", &QLMConfig::GOOGLE_ANALYTICS_FACEBOOK_DEV,
         std::string(SHIPPED_GA_PREFIX) + "2"},
        {"GOOGLE_ANALYTICS_FACEBOOK_PROD", &QLMConfig::GOOGLE_ANALYTICS_FACEBOOK_PROD,
         std::string(SHIPPED_GA_PREFIX) + "3"},
        {"GOOGLE_ANALYTICS_IOS_DEV", &QLMConfig::GOOGLE_ANALYTICS_IOS_DEV,
         std::string(SHIPPED_GA_PREFIX) + "4"},
        {"GOOGLE_ANALYTICS_IOS_PROD", &QLMConfig::GOOGLE_ANALYTICS_IOS_PROD,
         std::string(SHIPPED_GA_PREFIX) + "5"},
        {"GOOGLE_ANALYTICS_ANDROID_DEV", &QLMConfig::GOOGLE_ANALYTICS_ANDROID_DEV,
         std::string(SHIPPED_GA_PREFIX) + "6"},
        {"GOOGLE_ANALYTICS_ANDROID_PROD", &QLMConfig::GOOGLE_ANALYTICS_ANDROID_PROD,
         std::string(SHIPPED_GA_PREFIX) + "7"},
        {"GOOGLE_ANALYTICS_AMAZON_DEV", &QLMConfig::GOOGLE_ANALYTICS_AMAZON_DEV,
         std::string(SHIPPED_GA_PREFIX) + "8"},
        {"GOOGLE_ANALYTICS_AMAZON_PROD", &QLMConfig::GOOGLE_ANALYTICS_AMAZON_PROD,
         std::string(SHIPPED_GA_PREFIX) + "9"},
    };
    return list;
}

// The initialiser runs once at start-up purely to register the reset function; the bool exists to
// give it a place to run.
const bool registered = [] {
    tarnwick::core::SingletonRegistry::add("QLMConfig", [] {
        QLMConfig::DEBUG_MODE = true;
        QLMConfig::RESET_QUESTS = false;
        QLMConfig::START_QUESTS = true;
        QLMConfig::HO_UNLOCKED = false;
        QLMConfig::HO_ALPHA = false;
        QLMConfig::HO_ALPHA_START = "A";
        QLMConfig::NEXT_HO.clear();
        QLMConfig::TEST_USER = "-11";
        QLMConfig::SERVER_VERSION.clear();
        QLMConfig::SECURE = false;
        for (auto& s : settings()) *s.field = s.shipped;
        // Must follow the loop, which has just restored the testing token copied here.
        QLMConfig::MIXPANEL_TOKEN = QLMConfig::MIXPANEL_TOKEN_TESTING;
    });
    return true;
}();

[[noreturn]] void malformed(const std::string& what) {
    throw std::runtime_error("[QLMConfig : Error] Malformed configuration file: " + what);
}

// An absent element keeps the current number, but an element without a value attribute is
// malformed. Blanks around the number are allowed and a fraction is cut off: " 8 " gives 8 and
// "7.9" gives 7, while "8x" throws.
int readCount(const pugi::xml_node& root, const char* name, int current) {
    pugi::xml_node node = root.child(name);
    if (!node) return current;
    pugi::xml_attribute value = node.attribute("value");
    const char* text = value.value();
    char* end = nullptr;
    double number = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    // end equal to text means no digits were read, and anything left after the blanks means
    // trailing text. The finite test turns away "inf" and "nan", which strtod accepts.
    if (!value || end == text || *end != '\0' || !std::isfinite(number)) {
        malformed(std::string(name) + " value '" + text + "' is not a number");
    }
    // The upper bound is 2 to the power 31; converting a double that large to a 32-bit int would
    // be undefined.
    if (number < 0 || number >= 2147483648.0)
        malformed(std::string(name) + " value '" + text + "' is not a count");
    return static_cast<int>(number);
}

}  // namespace

void QLMConfig::traceString(std::string_view text) {
    if (DEBUG_MODE) tarnwick::debug::TraceLog::write(text);
}

// The match is case-sensitive and may fall anywhere in the host. A host that is present but empty
// selects production; only a missing one leaves the token alone.
void QLMConfig::selectModeByPlatformHost(const std::optional<std::string>& host) {
    if (!host) return;
    bool testing = host->find("-dev") != std::string::npos || host->find("-qa") != std::string::npos;
    MIXPANEL_TOKEN = testing ? MIXPANEL_TOKEN_TESTING : MIXPANEL_TOKEN_PRODUCTION;
}

void QLMConfig::loadConfiguration(const pugi::xml_document& xml) {
    pugi::xml_node root = xml.document_element();
    if (std::string_view(root.name()) != "Config") malformed("the root element is not Config");

    // All three counts are read before any is stored, so a malformed one throws with the old
    // counts intact.
    int chapters = readCount(root, "NUM_CHAPTERS", QLMConstants::NUM_CHAPTERS);
    int premium = readCount(root, "NUM_PREMIUM_CHAPTERS", QLMConstants::NUM_PREMIUM_CHAPTERS);
    int difference = readCount(root, "NUM_DIFFERENCE_CHAPTERS", QLMConstants::NUM_DIFFERENCE_CHAPTERS);
    QLMConstants::NUM_CHAPTERS = chapters;
    QLMConstants::NUM_PREMIUM_CHAPTERS = premium;
    QLMConstants::NUM_DIFFERENCE_CHAPTERS = difference;

    const std::string& target = tarnwick::conf::PellSettings::target;
    // An empty target skips the lookup. A missing element yields a null pugixml node, whose
    // attribute value reads as "", so ISO_SHEETS ends up empty rather than failing.
    pugi::xml_node sheets =
        target.empty() ? pugi::xml_node() : root.child("ISO_SHEETS").child(target.c_str());
    QLMConstants::ISO_SHEETS = sheets.attribute("value").value();
    QLMConstants::STATIC_CONTENT_URL = root.child("STATIC_CONTENT_URL").attribute("value").value();
}

// Only the parse sits inside the try block, so errors thrown by the other overload pass through
// without being tagged twice. The optional lets the document outlive that block.
void QLMConfig::loadConfiguration(std::string_view xmlText) {
    std::optional<rt::XmlDocument> doc;
    try {
        doc.emplace(rt::XmlDocument::parse(xmlText, "xml/config.xml"));
    } catch (const rt::XmlError& e) {
        malformed(e.what());
    }
    loadConfiguration(doc->document());
}

void QLMConfig::loadSettings(const SettingLookup& lookup) {
    // Which token is active has to be worked out before the loop overwrites the values compared
    // here. If both tokens are equal, testing wins; a token matching neither is left as it is.
    bool followTesting = MIXPANEL_TOKEN == MIXPANEL_TOKEN_TESTING;
    bool followProduction = !followTesting && MIXPANEL_TOKEN == MIXPANEL_TOKEN_PRODUCTION;
    for (auto& s : settings()) {
        if (auto v = lookup(s.name)) *s.field = std::move(*v);
    }
    if (followTesting) MIXPANEL_TOKEN = MIXPANEL_TOKEN_TESTING;
    if (followProduction) MIXPANEL_TOKEN = MIXPANEL_TOKEN_PRODUCTION;
}

// A variable that is set but empty still counts as found and replaces the shipped value with an
// empty string.
QLMConfig::SettingLookup QLMConfig::environmentSettings() {
    return [](const std::string& name) -> std::optional<std::string> {
        if (const char* v = std::getenv(("QLM_" + name).c_str())) return std::string(v);
        return std::nullopt;
    };
}

}  // namespace qlm

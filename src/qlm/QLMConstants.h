// Game-wide numbers and names. Five of them (NUM_CHAPTERS, NUM_PREMIUM_CHAPTERS,
// NUM_DIFFERENCE_CHAPTERS, ISO_SHEETS, STATIC_CONTENT_URL) are variables that the configuration
// file may replace (QLMConfig::loadConfiguration); all others are fixed.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qlm {

// Groups the constants as static members; no instance is needed. The constexpr ones are complete
// here, while the plain static ones are defined in the source file.
class QLMConstants {
public:
    static constexpr int SCENE_ENERGY_COST = 10;
    static constexpr int CHALLENGE_ENERGY_COST = 3;
    static constexpr int ENERGY_MAX = 50;
    static constexpr int FREE_ENERGY_CAP = 15;
    static constexpr int STAFFING_POSITION_COST = 5;
    static constexpr int BUY_AUTO_BUILD_COST = 4;
    static constexpr int GOLD_PER_ROSES = 590;
    static constexpr double SELL_RATIO = 0.2;
    static constexpr int SCENES_PER_CHAPTER = 4;

    // These change when the configuration is read, so look them up at the time of use instead of
    // keeping a copy. The reader accepts 0, so loops and divisions must allow for it.
    static int NUM_CHAPTERS;
    static int NUM_PREMIUM_CHAPTERS;
    static int NUM_DIFFERENCE_CHAPTERS;
    // Empty until a configuration supplies the sheets for the device target.
    static std::string ISO_SHEETS;
    static std::string STATIC_CONTENT_URL;

    // Being constexpr, it is ready before STATIC_CONTENT_URL is initialised from it.
    static constexpr std::string_view DEFAULT_STATIC_CONTENT_URL = "https://content.quillmere.example/static";
    static constexpr int FAKE_FRIEND_ID = -100;
    static constexpr std::string_view FAKE_FRIEND_NAME = "Doz";
    static constexpr std::string_view FAKE_FRIEND_LAST_NAME = "Vevero";
    // Ends in a slash, so a file name can be appended directly.
    static constexpr std::string_view SCENE_THUMB_PATH = "art/hog/thumbnails/";
    static constexpr std::string_view HELP_URL = "https://social.quillmere.example/help";
    static constexpr std::string_view PRIVACY_URL = "https://social.quillmere.example/privacy";
    static constexpr std::string_view HOG_TILE_ID = "CityHall";
    // The size is explicit: too many names fail to compile, but too few leave empty entries at the
    // end.
    static constexpr std::array<std::string_view, 5> PERMANENT_ITEMS = {"Energy2", "Deed", "multiplierHint",
                                                                        "swapperHint", "magnifyingGlassHint"};
    static constexpr int LEVEL_MAX = 20;
    static constexpr int MESSAGES_MAX = 50;
    static constexpr std::string_view TUTORIAL_SCENE_NAME = "blitzdocks";
    static constexpr int MINIMUM_PASSWORD_LENGTH = 6;
    static constexpr int MINIMUM_USERNAME_LENGTH = 4;
    static constexpr double POPUP_FADE_ALPHA = 0.44;
    static constexpr double HOG_ENTRY_FADE_ALPHA = 0.8;
};

}  // namespace qlm

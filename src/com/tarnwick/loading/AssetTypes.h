// The type words of the asset manifest, compared exactly (case matters).
#pragma once

#include <array>
#include <string_view>

namespace tarnwick::loading {

// Defines the type words and tests a word against them. A new word needs both its constant and a
// place in VALID_TYPES, or isValid rejects it; the order there is also the order in AssetInfo's
// error message.
class AssetTypes {
public:
    static constexpr std::string_view SWF = "Swf";
    static constexpr std::string_view XML = "Xml";
    static constexpr std::string_view JSON = "Json";
    static constexpr std::string_view SOUND = "Sound";
    static constexpr std::string_view IMAGE = "Image";
    static constexpr std::string_view ATF = "ATF";
    static constexpr std::string_view ANIM = "Anim";

    static constexpr std::array<std::string_view, 7> VALID_TYPES = {SWF, XML, SOUND, IMAGE, ATF, ANIM, JSON};

    // "Xml" passes, while "xml" and an empty word do not.
    static bool isValid(std::string_view type) {
        for (auto t : VALID_TYPES) {
            if (t == type) return true;
        }
        return false;
    }
};

}  // namespace tarnwick::loading

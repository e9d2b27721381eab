// The bitmap font of the screens' headers: white glyphs on the texture SCREEN_HEADER_TEXTURE,
// described by SCREEN_HEADER_XML, that text fields name "SCREEN_HEADER" and colour as they need.
// Until it is registered those fields fall back to the default font.
#pragma once

#include <string_view>

namespace tarnwick::loading {
class GlobalLoader;
}

namespace qlm::ui {

struct ScreenHeaderFont {
    static constexpr std::string_view NAME = "SCREEN_HEADER";
    static constexpr std::string_view TEXTURE = "SCREEN_HEADER_TEXTURE";
    static constexpr std::string_view XML = "SCREEN_HEADER_XML";

    // Builds the font from the loaded texture and description and registers it with the text
    // fields' font registry, replacing an earlier one. False, with a warning in the debug log, when
    // either is not loaded or the description is not such a font; nothing is registered then.
    static bool registerFrom(tarnwick::loading::GlobalLoader& loader);
};

}  // namespace qlm::ui

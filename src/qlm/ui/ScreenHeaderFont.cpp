/*
 * Turns a loaded texture and its XML description into a registered bitmap font, reporting failure
 * by a log line and a false result, not an exception.
 */
#include "qlm/ui/ScreenHeaderFont.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/utils/DataUtils.h"
#include "runtime/text/BitmapFont.h"
#include "runtime/text/FontRegistry.h"

namespace qlm::ui {

bool ScreenHeaderFont::registerFrom(tarnwick::loading::GlobalLoader& loader) {
    auto warn = [](const std::string& why) {
        tarnwick::utils::DataUtils::traceString("[ScreenHeaderFont : Warning] " + why +
                                                "; headers use the default font");
    };
    auto page = loader.getBitmap(std::string(TEXTURE));
    auto xml = loader.getText(std::string(XML));
    if (!page || !xml) {
        // With both missing, only the texture is named.
        warn(std::string(page ? XML : TEXTURE) + " is not loaded");
        return false;
    }
    try {
        // The font is built before the registry is called, so a description that fails to parse
        // leaves an earlier registration untouched.
        rt::FontRegistry::shared().addBitmapFont(NAME, std::make_shared<rt::BitmapFont>(*page, *xml));
    } catch (const std::exception& e) {
        warn(std::string(XML) + " is not a bitmap font (" + e.what() + ")");
        return false;
    }
    return true;
}

}  // namespace qlm::ui

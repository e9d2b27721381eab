// The animation libraries the toolkit makes its own parts from (backdrops, strips, the small
// popup, icons), by asset key: a library registered here, else the one the global loader built
// under that key (with its linked children resolved). A symbol that neither has gives none.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/anim/Library.h"
#include "runtime/display/DisplayObject.h"

namespace tarnwick::ui {

class UiLibraries {
public:
    static void setLibrary(const std::string& key, std::shared_ptr<const rt::anim::Library> library);
    static std::shared_ptr<const rt::anim::Library> library(std::string_view key);
    // A new object of the symbol, or nullptr.
    static std::shared_ptr<rt::DisplayObject> create(std::string_view key, std::string_view symbol);
};

}  // namespace tarnwick::ui

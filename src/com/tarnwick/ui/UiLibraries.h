// The animation libraries the toolkit makes its own parts from (backdrops, strips, the small
// popup, icons), by asset key: a library registered here, else the one the global loader built
// under that key. Either way the linked children are resolved from the linked libraries (those
// registered here first, then the loader's). A symbol that neither has gives none.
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
    // A new object of the symbol with its linked children resolved, or nullptr.
    static std::shared_ptr<rt::DisplayObject> create(std::string_view key, std::string_view symbol);
    // Resolves the linked children of an object built from a library held elsewhere; gives it back.
    static std::shared_ptr<rt::DisplayObject> link(std::shared_ptr<rt::DisplayObject> object);
};

}  // namespace tarnwick::ui

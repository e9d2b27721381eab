// The animation libraries the toolkit makes its own parts from (backdrops, strips, the small
// popup, icons), by asset key. The loader registers each library once it is built; asking for a
// symbol of a library that is not registered, or that the library lacks, gives none.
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

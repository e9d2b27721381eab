#include "com/tarnwick/ui/UiLibraries.h"

#include <map>

#include "com/tarnwick/core/SingletonRegistry.h"

namespace tarnwick::ui {

namespace {
std::map<std::string, std::shared_ptr<const rt::anim::Library>, std::less<>>& libraries() {
    static std::map<std::string, std::shared_ptr<const rt::anim::Library>, std::less<>> map;
    return map;
}
}  // namespace

void UiLibraries::setLibrary(const std::string& key, std::shared_ptr<const rt::anim::Library> library) {
    core::SingletonRegistry::add("tarnwick::ui::UiLibraries", [] { libraries().clear(); });
    libraries()[key] = std::move(library);
}

std::shared_ptr<const rt::anim::Library> UiLibraries::library(std::string_view key) {
    auto it = libraries().find(key);
    return it == libraries().end() ? nullptr : it->second;
}

std::shared_ptr<rt::DisplayObject> UiLibraries::create(std::string_view key, std::string_view symbol) {
    auto lib = library(key);
    if (!lib || lib->isDisposed() || !lib->hasSymbol(symbol)) return nullptr;
    return lib->createMovie(symbol);
}

}  // namespace tarnwick::ui

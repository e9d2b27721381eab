/*
 * Looks libraries up by key, first in a map filled by setLibrary and then in the global loader,
 * and builds linked display objects from them. The loader is asked for its instance only after
 * exists() confirms there is one, so this also works without a loader.
 */
#include "com/tarnwick/ui/UiLibraries.h"

#include <map>

#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/loading/GlobalLoader.h"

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

std::shared_ptr<rt::DisplayObject> UiLibraries::link(std::shared_ptr<rt::DisplayObject> object) {
    loading::GlobalLoader::linkSymbols(object, [](const std::string& id) {
        // A null library stored under a key counts as not registered, and the search goes on to
        // the loader.
        if (auto registered = library(id)) return registered;
        return loading::GlobalLoader::exists()
                   ? loading::GlobalLoader::instance().animAssetManager().library(id)
                   : std::shared_ptr<const rt::anim::Library>();
    });
    return object;
}

std::shared_ptr<rt::DisplayObject> UiLibraries::create(std::string_view key, std::string_view symbol) {
    if (auto lib = library(key)) {
        // A registered library decides alone: if it is disposed or lacks the symbol, the loader's
        // library of the same key is not tried.
        if (lib->isDisposed() || !lib->hasSymbol(symbol)) return nullptr;
        return link(lib->createMovie(symbol));
    }
    // Otherwise the loader's built libraries, with their linked children resolved.
    if (!loading::GlobalLoader::exists()) return nullptr;
    try {
        return loading::GlobalLoader::instance().getAnimAsset(std::string(key), symbol);
    } catch (const std::out_of_range&) {
        // An out_of_range from the loader becomes nullptr; other exceptions reach the caller.
        return nullptr;
    }
}

}  // namespace tarnwick::ui

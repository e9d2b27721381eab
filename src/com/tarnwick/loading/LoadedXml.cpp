/*
 * Forwards each lookup by id to one replaceable function shared by the whole process, and answers
 * none while that is empty.
 */
#include "com/tarnwick/loading/LoadedXml.h"

#include "com/tarnwick/core/SingletonRegistry.h"

namespace tarnwick::loading {
namespace {

LoadedXml::Provider& provider() {
    static LoadedXml::Provider p;
    // Runs once, on first use, however often the provider is replaced later.
    static const bool registered = [] {
        core::SingletonRegistry::add("LoadedXml", [] { provider() = nullptr; });
        return true;
    }();
    (void)registered;
    return p;
}

}  // namespace

void LoadedXml::setProvider(Provider p) {
    provider() = std::move(p);
}

LoadedXml::Document LoadedXml::find(const std::string& id) {
    if (!provider()) return nullptr;
    return provider()(id);
}

}  // namespace tarnwick::loading

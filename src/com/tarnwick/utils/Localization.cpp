/*
 * Holds the one string table of the process and forwards text requests and default fills to it.
 * instance() retries the load until a table exists; the other methods just test _depot, so calling
 * them through a held reference starts no new attempt.
 */
#include "com/tarnwick/utils/Localization.h"

#include <pugixml.hpp>

#include "com/tarnwick/loading/LoadedXml.h"

namespace tarnwick::utils {

Localization::Localization()
    : Singleton("[Localization] Can not instantiate singleton class Localization.") {}

Localization& Localization::instance() {
    Localization& loc = Singleton::instance();
    loc.tryLoad();
    return loc;
}

void Localization::tryLoad() {
    if (_depot) return;
    try {
        auto doc = loading::LoadedXml::find(std::string(LOCALIZED_STRINGS));
        if (doc && doc->document_element()) _depot = std::make_unique<StringDepot>(doc->document_element());
    } catch (...) {
        // The strings may simply not be there yet; the next access tries again.
    }
}

std::string Localization::getString(std::string_view key) {
    return _depot ? _depot->fill(key) : std::string();
}

std::string Localization::getString(std::string_view key, core::Props& params) {
    return _depot ? _depot->fill(key, params) : std::string();
}

// Defaults live in the table, so those given before it exists are lost, and loadXML() starts over
// with none.
void Localization::setDefaultFill(const std::string& name, core::PropValue value) {
    if (_depot) _depot->setDefaultFill(name, std::move(value));
}

void Localization::loadXML(const pugi::xml_node& xml) {
    _depot = std::make_unique<StringDepot>(xml);
}

}  // namespace tarnwick::utils

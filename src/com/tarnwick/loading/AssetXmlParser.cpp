/*
 * Reads the manifest's child elements into registrations and passes them one by one, in document
 * order, to a callback; the second overload's callback fills an AssetManifest.
 */
#include "com/tarnwick/loading/AssetXmlParser.h"

#include <pugixml.hpp>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/loading/AssetManifest.h"

namespace tarnwick::loading {
namespace {

// Empty parts are kept and spaces are not trimmed: "a,,b" gives "a", "" and "b", and an empty text
// gives one empty part.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

}  // namespace

void AssetXmlParser::parseManifest(const pugi::xml_node& manifest, const Register& add) {
    pugi::xml_node root = manifest;
    if (root.type() == pugi::node_document) {
        root = root.first_child();
        while (root && root.type() != pugi::node_element) root = root.next_sibling();
    }
    for (pugi::xml_node e : root.children()) {
        if (e.type() != pugi::node_element) continue;
        pugi::xml_attribute target = e.attribute("target");
        // An element without a target applies to every target.
        if (target && conf::PellSettings::target != target.value()) continue;
        Registration r;
        r.id = e.attribute("id").value();
        r.path = e.attribute("path").value();
        // The element's name is the type word, so it must match AssetTypes exactly.
        r.type = e.name();
        if (pugi::xml_attribute tag = e.attribute("tag")) r.tags = splitAtCommas(tag.value());
        r.keepBitmap = std::string_view(e.attribute("keepBitmap").value()) == "true";
        r.bundle = std::string_view(e.attribute("bundle").value()) == "true";
        add(r);
    }
}

// An entry that AssetInfo refuses throws out of the parse, and the entries before it stay
// registered.
void AssetXmlParser::parseManifest(const pugi::xml_node& manifest, AssetManifest& into) {
    parseManifest(manifest, [&](const Registration& r) {
        into.addAssetInfo(r.id, r.path, r.type, r.tags, r.keepBitmap, r.bundle);
    });
}

}  // namespace tarnwick::loading

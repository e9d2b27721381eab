/*
 * Reads a strings document into a map and turns keys into finished texts. Both fill() overloads
 * end in fillText(), which picks the value set and lets Mustache do the replacing; the overload
 * with params first tops these up from _defaultFills. Missing texts and empty results are written
 * to the debug log rather than thrown.
 */
#include "com/tarnwick/utils/StringDepot.h"

#include <pugixml.hpp>

#include "com/tarnwick/loading/LoadedXml.h"
#include "com/tarnwick/utils/DataUtils.h"
#include "com/tarnwick/utils/Mustache.h"

namespace tarnwick::utils {
namespace {

std::string dump(const core::Props& values) {
    std::string out = "{";
    bool first = true;
    for (const auto& [name, value] : values) {
        if (!first) out += ", ";
        first = false;
        out += name + ": " + (core::isNone(value) ? std::string("null") : core::propToText(value));
    }
    return out + "}";
}

}  // namespace

StringDepot::StringDepot(const pugi::xml_node& xml) {
    // A document node is entered through its first child, and the loop then skips comments or
    // declarations up to the first element. With no element, root is null, and pugixml's null
    // nodes give an empty context and no strings.
    pugi::xml_node root = xml.type() == pugi::node_document ? xml.first_child() : xml;
    while (root && root.type() != pugi::node_element) root = root.next_sibling();
    _context = root.attribute("context").value();
    for (pugi::xml_node s : root.children("String")) {
        _strings[s.attribute("id").value()] = s.text().get();
    }
}

std::unique_ptr<StringDepot> StringDepot::load(const std::string& context) {
    auto doc = loading::LoadedXml::find("STRINGS_" + context);
    if (!doc || std::string_view(doc->document_element().name()) != "Strings") {
        DataUtils::traceString("[StringDepot : Error] Could not find strings XML for context '" + context +
                               "'.");
        return nullptr;
    }
    return std::make_unique<StringDepot>(doc->document_element());
}

std::string StringDepot::fill(std::string_view key) {
    return fillText(key, nullptr);
}

std::string StringDepot::fill(std::string_view key, core::Props& params) {
    auto it = _strings.find(key);
    // The caller's params are changed just when there is a text to fill; for a missing or empty
    // one they stay untouched.
    if (it != _strings.end() && !it->second.empty()) {
        for (const auto& [name, value] : _defaultFills) {
            auto p = params.find(name);
            if (p == params.end() || core::isNone(p->second)) params[name] = value;
        }
    }
    return fillText(key, &params);
}

std::string StringDepot::fillText(std::string_view key, const core::Props* params) {
    auto it = _strings.find(key);
    if (it == _strings.end() || it->second.empty()) {
        DataUtils::traceString("[StringDepot : Warn] Null string for key '" + std::string(key) + "'.");
        return std::string(key);
    }
    const core::Props& values = params ? *params : _defaultFills;
    std::string result = Mustache::fill(it->second, values);
    // A text made up of nothing but absent placeholders ends here: it is logged but still returned
    // empty, whereas a missing text returns its key.
    if (result.empty()) {
        DataUtils::traceString("[StringDepot : Error] Null result from filling '" + it->second + "' with " +
                               dump(values));
    }
    return result;
}

void StringDepot::setDefaultFill(const std::string& name, core::PropValue value) {
    _defaultFills[name] = std::move(value);
}

}  // namespace tarnwick::utils

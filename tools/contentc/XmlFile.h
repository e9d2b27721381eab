#pragma once

// One parsed XML source with the helpers the data checks share: every failure names the source
// file and the line of the offending node. Parsing never processes a DTD or expands entities.

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace contentc {

class XmlFile {
public:
    // Throws ContentError with the line of the parse fault.
    XmlFile(std::string sourceName, std::string text);

    const std::string& name() const { return _name; }
    pugi::xml_node root() const { return _doc.document_element(); }
    int lineOf(const pugi::xml_node& node) const;

    [[noreturn]] void fail(const pugi::xml_node& node, const std::string& message) const;

    pugi::xml_node requireRoot(std::string_view name) const;
    pugi::xml_node requireChild(const pugi::xml_node& node, std::string_view name) const;
    // The attribute's text; fails when the attribute is absent (or empty unless allowEmpty).
    std::string requireText(const pugi::xml_node& node, std::string_view name, bool allowEmpty = false) const;
    // The attribute as a whole number within [min, max]; fails when absent or not a number.
    long long requireInt(const pugi::xml_node& node, std::string_view name, long long min = -1000000000,
                         long long max = 1000000000) const;
    // An optional attribute that, when present, must be a whole number.
    long long optionalInt(const pugi::xml_node& node, std::string_view name, long long fallback) const;
    // An optional attribute that, when present, must be one of the words.
    std::string optionalWord(const pugi::xml_node& node, std::string_view name,
                             const std::vector<std::string_view>& words) const;

private:
    int lineAt(ptrdiff_t offset) const;

    std::string _name;
    std::string _text;
    pugi::xml_document _doc;
};

}  // namespace contentc

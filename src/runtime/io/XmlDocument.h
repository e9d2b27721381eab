#pragma once

// A parsed XML document on pugixml. Parsing never reads a DTD or expands an entity of its own: a
// DOCTYPE is skipped, only the five predefined entities and character references are decoded, and an
// entity declared in the document stays literal text. Comments and processing instructions are
// dropped. A malformed document throws `XmlError` naming the source, the line and the column.
// Consumers walk the tree with pugixml's node API (elements, attributes, children in order and by
// name, text).

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rt {

class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class XmlDocument {
public:
    static constexpr size_t DEFAULT_MAX_BYTES = size_t{64} << 20;
    static constexpr size_t MAX_DEPTH = 256;

    static XmlDocument parse(std::string_view text, std::string_view source = "<text>",
                             size_t maxBytes = DEFAULT_MAX_BYTES);

    // The document element (the one top-level element).
    pugi::xml_node root() const { return _doc->document_element(); }
    const pugi::xml_document& document() const { return *_doc; }
    pugi::xml_document& document() { return *_doc; }

    // Text of the whole document with an XML declaration, indented by `indent`.
    std::string toString(std::string_view indent = "  ") const;
    // Text of one node and its subtree, without a declaration.
    static std::string toString(const pugi::xml_node& node, std::string_view indent = "  ");

private:
    XmlDocument() : _doc(std::make_unique<pugi::xml_document>()) {}
    std::unique_ptr<pugi::xml_document> _doc;
};

}  // namespace rt

#include "runtime/io/XmlDocument.h"

#include "runtime/io/TextPosition.h"

#include <sstream>

namespace rt {

namespace {

size_t depthOf(const pugi::xml_node& node, size_t limit) {
    // Iterative walk: a hostile document must not exhaust the stack here either.
    size_t deepest = 0;
    size_t depth = 0;
    pugi::xml_node cur = node.first_child();
    while (cur) {
        ++depth;
        if (depth > deepest) deepest = depth;
        if (deepest > limit) return deepest;
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        while (cur && !cur.next_sibling() && cur != node) {
            cur = cur.parent();
            --depth;
        }
        if (!cur || cur == node) break;
        --depth;
        cur = cur.next_sibling();
    }
    return deepest;
}

}  // namespace

XmlDocument XmlDocument::parse(std::string_view text, std::string_view source, size_t maxBytes) {
    std::string where = "[XmlDocument] " + std::string(source) + ": ";
    if (text.size() > maxBytes)
        throw XmlError(where + "text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                       std::to_string(maxBytes));
    XmlDocument doc;
    // parse_default leaves out parse_doctype, parse_comments and parse_pi; parse_escapes decodes only
    // the predefined entities and character references.
    unsigned options = pugi::parse_default;
    pugi::xml_parse_result result =
        doc._doc->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!result) {
        size_t offset = result.offset > 0 ? static_cast<size_t>(result.offset) : 0;
        TextPosition pos = TextPosition::at(text, offset);
        throw XmlError(where + "line " + std::to_string(pos.line) + ", column " + std::to_string(pos.column) +
                       ": " + result.description());
    }
    if (!doc.root()) throw XmlError(where + "no document element");
    if (depthOf(doc.document(), MAX_DEPTH) > MAX_DEPTH)
        throw XmlError(where + "nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    return doc;
}

std::string XmlDocument::toString(std::string_view indent) const {
    std::ostringstream out;
    _doc->save(out, std::string(indent).c_str(), pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

std::string XmlDocument::toString(const pugi::xml_node& node, std::string_view indent) {
    std::ostringstream out;
    node.print(out, std::string(indent).c_str(), pugi::format_default | pugi::format_no_declaration,
               pugi::encoding_utf8);
    std::string text = out.str();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace rt

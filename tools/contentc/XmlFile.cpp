/*
 * Parses one XML text with pugixml and gives callers checked access to its elements and
 * attributes. The text is kept beside the document because pugixml reports byte offsets, which
 * become line numbers by counting newlines in it. Failed checks go through fail, which throws
 * ContentError, so a returned value has already passed its check. Names are copied into
 * std::string before lookups because pugixml needs a terminated C string and a string_view need
 * not be one.
 */
#include "XmlFile.h"

#include <algorithm>
#include <charconv>

#include "ContentError.h"

namespace contentc {

XmlFile::XmlFile(std::string sourceName, std::string text)
    : _name(std::move(sourceName)), _text(std::move(text)) {
    unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    pugi::xml_parse_result result = _doc.load_buffer(_text.data(), _text.size(), options);
    if (!result)
        throw ContentError(_name, lineAt(result.offset),
                           std::string("malformed XML: ") + result.description());
    if (!_doc.document_element()) throw ContentError(_name, 1, "no root element");
}

int XmlFile::lineAt(ptrdiff_t offset) const {
    if (offset < 0) return 1;
    size_t end = std::min(static_cast<size_t>(offset), _text.size());
    return 1 + static_cast<int>(std::count(_text.begin(), _text.begin() + static_cast<ptrdiff_t>(end), '\n'));
}

int XmlFile::lineOf(const pugi::xml_node& node) const {
    return lineAt(node.offset_debug());
}

void XmlFile::fail(const pugi::xml_node& node, const std::string& message) const {
    throw ContentError(_name, lineOf(node), message);
}

pugi::xml_node XmlFile::requireRoot(std::string_view name) const {
    pugi::xml_node r = root();
    if (name != r.name())
        fail(r, "root element must be <" + std::string(name) + ">, found <" + r.name() + ">");
    return r;
}

pugi::xml_node XmlFile::requireChild(const pugi::xml_node& node, std::string_view name) const {
    pugi::xml_node child = node.child(std::string(name).c_str());
    if (!child)
        fail(node, "<" + std::string(node.name()) + "> lacks the element <" + std::string(name) + ">");
    return child;
}

std::string XmlFile::requireText(const pugi::xml_node& node, std::string_view name, bool allowEmpty) const {
    pugi::xml_attribute attr = node.attribute(std::string(name).c_str());
    if (!attr) fail(node, "<" + std::string(node.name()) + "> lacks the attribute " + std::string(name));
    std::string value = attr.value();
    if (!allowEmpty && value.empty())
        fail(node, "<" + std::string(node.name()) + "> has an empty attribute " + std::string(name));
    return value;
}

// Succeeds only if the number uses up the whole text: "12px" stops at p and is refused. from_chars
// also rejects a leading space or plus sign, and reports an error for a value too large for long
// long.
static bool parseWhole(const std::string& text, long long& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

// Both bounds are inclusive. An empty attribute already fails in requireText, with its own
// message, before any parsing.
long long XmlFile::requireInt(const pugi::xml_node& node, std::string_view name, long long min,
                              long long max) const {
    std::string text = requireText(node, name);
    long long value = 0;
    if (!parseWhole(text, value))
        fail(node, "attribute " + std::string(name) + " of <" + node.name() + "> is not a whole number: \"" +
                       text + "\"");
    if (value < min || value > max)
        fail(node, "attribute " + std::string(name) + " of <" + node.name() + "> is out of range [" +
                       std::to_string(min) + ", " + std::to_string(max) + "]: " + text);
    return value;
}

// The fallback applies only when the attribute is absent; a present but empty one fails. No range
// is checked, so callers needing limits must test the result.
long long XmlFile::optionalInt(const pugi::xml_node& node, std::string_view name, long long fallback) const {
    pugi::xml_attribute attr = node.attribute(std::string(name).c_str());
    if (!attr) return fallback;
    long long value = 0;
    if (!parseWhole(attr.value(), value))
        fail(node, "attribute " + std::string(name) + " of <" + node.name() + "> is not a whole number: \"" +
                       attr.value() + "\"");
    return value;
}

// Returns an empty string when the attribute is absent. A present but empty attribute fails unless
// words itself contains an empty entry.
std::string XmlFile::optionalWord(const pugi::xml_node& node, std::string_view name,
                                  const std::vector<std::string_view>& words) const {
    pugi::xml_attribute attr = node.attribute(std::string(name).c_str());
    if (!attr) return "";
    std::string value = attr.value();
    if (std::find(words.begin(), words.end(), value) == words.end()) {
        std::string list;
        for (auto w : words) list += (list.empty() ? "" : ", ") + std::string(w);
        fail(node, "attribute " + std::string(name) + " of <" + node.name() + "> must be one of " + list +
                       ", found \"" + value + "\"");
    }
    return value;
}

}  // namespace contentc

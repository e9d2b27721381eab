// Reading attributes of the isometric data files as the files mean them: an absent attribute is
// the empty text, and the empty text or a text that is no number reads as 0 for an integer.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::iso::xml {

// The integer at the start of the text (blanks before it allowed), 0 when there is none.
int toInt(std::string_view text);
// The whole text as a real number (blanks around it allowed); the empty text is 0, anything else
// that is no number is NaN.
double toReal(std::string_view text);
// The pieces of a text split at every comma, unchanged.
std::vector<std::string> split(std::string_view text);
inline int intAttr(const pugi::xml_node& node, const char* name) {
    return toInt(node.attribute(name).as_string());
}

}  // namespace tarnwick::iso::xml

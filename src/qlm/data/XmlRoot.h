// The root element of a document, or the element itself when handed an element.
#pragma once

#include <pugixml.hpp>

namespace qlm::data {

inline pugi::xml_node xmlRoot(const pugi::xml_node& node) {
    if (node.type() != pugi::node_document) return node;
    for (auto child : node.children())
        if (child.type() == pugi::node_element) return child;
    return {};
}

}  // namespace qlm::data

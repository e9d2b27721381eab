/*
 * Copies the settings from the XML root into the fields; an element that is absent leaves its
 * fields as they were.
 */
#include "com/tarnwick/iso/IsoConfig.h"

#include <algorithm>
#include <stdexcept>

#include "com/tarnwick/iso/IsoXml.h"

namespace tarnwick::iso {

void IsoConfig::loadConfig(const pugi::xml_node& root) {
    if (auto bg = root.child("bgcolor")) _bgColor = bg.attribute("color").as_string();
    if (auto zoom = root.child("zoom")) {
        // Cleared first, so a second load replaces the levels rather than adding to them.
        _zoomLevels.clear();
        for (const auto& piece : xml::split(zoom.attribute("levels").as_string()))
            _zoomLevels.push_back(xml::toReal(piece));
        _defaultZoom = xml::toReal(zoom.attribute("default").as_string());
        // Exact comparison works because both sides come from toReal(). Levels 0.5 and 1 with
        // default 0.75 throw, and the sizes below are then not read.
        if (std::find(_zoomLevels.begin(), _zoomLevels.end(), _defaultZoom) == _zoomLevels.end())
            throw std::invalid_argument(std::string(ZOOM_ERROR));
    }
    if (auto size = root.child("tilesize")) {
        _tileWidth = xml::intAttr(size, "width");
        _tileHeight = xml::intAttr(size, "height");
    }
    if (auto town = root.child("townsize")) {
        _townWidth = xml::intAttr(town, "width");
        _townDepth = xml::intAttr(town, "depth");
    }
    _loaded = true;
}

}  // namespace tarnwick::iso

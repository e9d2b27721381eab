// The isometric settings read from "xml/isoconfig.xml": background colour, zoom levels and the
// default zoom, the pixel size of one tile and the size of the town in cells.
#pragma once

#include <pugixml.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/core/Singleton.h"

namespace tarnwick::iso {

class IsoConfig : public core::Singleton<IsoConfig> {
public:
    static constexpr std::string_view SINGLETON_ERROR =
        "[IsoConfig : Error] Can not instantiate singleton IsoConfig.";
    static constexpr std::string_view ZOOM_ERROR =
        "[IsoConfig : Error] Default zoom level not found in specified zoom levels.";

    IsoConfig() : Singleton(std::string(SINGLETON_ERROR)) {}

    // Every element is optional and the first of a name counts; a default zoom that is not one of
    // the levels throws std::invalid_argument with ZOOM_ERROR after the zoom fields were read.
    void loadConfig(const pugi::xml_node& root);

    bool loaded() const { return _loaded; }
    const std::string& bgColor() const { return _bgColor; }
    const std::vector<double>& zoomLevels() const { return _zoomLevels; }
    double defaultZoom() const { return _defaultZoom; }
    int tileWidth() const { return _tileWidth; }
    int tileHeight() const { return _tileHeight; }
    int townWidth() const { return _townWidth; }
    int townDepth() const { return _townDepth; }

private:
    bool _loaded = false;
    std::string _bgColor;
    std::vector<double> _zoomLevels;
    double _defaultZoom = std::numeric_limits<double>::quiet_NaN();
    int _tileWidth = 0, _tileHeight = 0, _townWidth = 0, _townDepth = 0;
};

}  // namespace tarnwick::iso

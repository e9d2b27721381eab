/*
 * Stores what tiles of one id have in common and answers for its properties by name, as text, so
 * that the library can filter descriptions without knowing their class.
 */
#include "com/tarnwick/iso/IsoTileInfo.h"

#include <algorithm>

namespace tarnwick::iso {

IsoTileInfo::IsoTileInfo(std::string typeId, std::string tileId, int width, int depth,
                         std::vector<std::string> subgroups)
    : _typeId(std::move(typeId)),
      _tileId(std::move(tileId)),
      _width(std::max(1, width)),
      _depth(std::max(1, depth)),
      _subgroups(std::move(subgroups)) {}

bool IsoTileInfo::belongsToSubgroup(std::string_view name) const {
    return std::find(_subgroups.begin(), _subgroups.end(), name) != _subgroups.end();
}

std::optional<std::string> IsoTileInfo::property(std::string_view name) const {
    if (name == "typeId") return _typeId;
    if (name == "tileId") return _tileId;
    if (name == "width") return std::to_string(_width);
    if (name == "depth") return std::to_string(_depth);
    if (name == "x") return std::to_string(_x);
    if (name == "y") return std::to_string(_y);
    return std::nullopt;
}

std::optional<std::string> IsoObjectTileInfo::property(std::string_view name) const {
    if (name == "display") return _display;
    // Names not known here fall through to the base, which ends in nullopt.
    return IsoTileInfo::property(name);
}

}  // namespace tarnwick::iso

/*
 * Keeps the catalogue of tile types and descriptions, filled by the add methods and searched by
 * id, property or subgroup. Each description is reachable two ways, through its type's list and
 * through the id map, and addTileInfo updates both. Types have to be added before their
 * descriptions.
 */
#include "com/tarnwick/iso/IsoTileLibrary.h"

#include <cmath>
#include <stdexcept>

#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoXml.h"

namespace tarnwick::iso {

void IsoTileLibrary::addTypeInfo(std::shared_ptr<IsoTypeInfo> type) {
    std::string id = type->typeId();
    // Adding a type id again replaces the type along with its list; descriptions already in the id
    // map stay there.
    _typeMap[id] = std::move(type);
}

void IsoTileLibrary::addTileInfo(std::shared_ptr<IsoTileInfo> info) {
    auto it = _typeMap.find(info->typeId());
    // Thrown before either container is touched, so a refused description leaves no trace.
    if (it == _typeMap.end()) throw std::invalid_argument(std::string(NO_TYPE_INFO) + info->typeId());
    it->second->tiles().push_back(info);
    // For a repeated tile id the map keeps the latest description, while the type's list keeps
    // both.
    _tileMap[info->tileId()] = std::move(info);
}

IsoTypeInfo& IsoTileLibrary::getTileType(const std::string& typeId) const {
    auto it = _typeMap.find(typeId);
    if (it == _typeMap.end()) throw std::out_of_range(std::string(TYPE_NOT_FOUND) + typeId);
    return *it->second;
}

std::shared_ptr<IsoTileInfo> IsoTileLibrary::getTileInfo(const std::string& tileId) const {
    auto it = _tileMap.find(tileId);
    if (it == _tileMap.end()) throw std::out_of_range(std::string(TILE_NOT_FOUND) + tileId);
    return it->second;
}

bool IsoTileLibrary::hasTileInfo(const std::string& tileId) const {
    return _tileMap.count(tileId) > 0;
}

std::vector<std::shared_ptr<IsoTileInfo>> IsoTileLibrary::getInfoThatMatchesProperty(
    std::string_view name, std::string_view value) const {
    std::vector<std::shared_ptr<IsoTileInfo>> out;
    double wanted = xml::toReal(value);
    for (const auto& [id, info] : _tileMap) {
        auto v = info->property(name);
        if (!v) continue;
        double have = xml::toReal(*v);
        // Values compare as numbers only when both sides are numeric, so a width of 2 matches
        // "2.0"; otherwise the text must match exactly. Empty text is always compared as text.
        bool numeric = !std::isnan(wanted) && !std::isnan(have) && !value.empty() && !v->empty();
        if (numeric ? have == wanted : *v == value) out.push_back(info);
    }
    return out;
}

std::vector<std::shared_ptr<IsoTileInfo>> IsoTileLibrary::getObjects() const {
    // Returns a copy, so changing the result leaves the catalogue alone; throws when the object
    // type was never added.
    return getTileType(std::string(IsoTileTypes::OBJECT)).tiles();
}

std::vector<std::shared_ptr<IsoTileInfo>> IsoTileLibrary::getObjectSubgroup(
    std::string_view subgroup, const std::vector<std::string>& excluded) const {
    std::vector<std::shared_ptr<IsoTileInfo>> out;
    for (const auto& info : getTileType(std::string(IsoTileTypes::OBJECT)).tiles()) {
        if (!info->belongsToSubgroup(subgroup)) continue;
        bool skip = false;
        // Belonging to a single excluded subgroup is enough to drop a description.
        for (const auto& e : excluded) skip = skip || info->belongsToSubgroup(e);
        if (!skip) out.push_back(info);
    }
    return out;
}

std::vector<std::string> IsoTileLibrary::typeNames() const {
    std::vector<std::string> out;
    for (const auto& [id, type] : _typeMap) out.push_back(id);
    return out;
}

IsoOffset IsoTileLibrary::getTileOffset(const std::string& tileId) const {
    auto it = _offsetMap.find(tileId);
    // An id without an entry gets a default offset instead of an error, unlike the lookups above
    // that throw.
    return it == _offsetMap.end() ? IsoOffset{} : it->second;
}

}  // namespace tarnwick::iso

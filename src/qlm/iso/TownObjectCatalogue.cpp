/*
 * Reads town objects out of the shared tile library, either one by id or the whole list, and
 * copies their figures into plain records. Both find and all keep just the entries that cast to a
 * town object and pass them through townObjectOf.
 */
#include "qlm/iso/TownObjectCatalogue.h"

#include "com/tarnwick/iso/IsoTileLibrary.h"

namespace qlm::iso {

std::shared_ptr<const QLMIsoObjectTileInfo> TownObjectCatalogue::info(const std::string& id) {
    auto& library = tarnwick::iso::IsoTileLibrary::instance();
    // The id is checked first, so getTileInfo is asked just for ids the library has; the cast then
    // gives null for a tile of another kind.
    if (!library.hasTileInfo(id)) return nullptr;
    return std::dynamic_pointer_cast<const QLMIsoObjectTileInfo>(library.getTileInfo(id));
}

// Copies field by field, so a figure added to the record must be added here too or it keeps its
// default.
data::TownObjectInfo TownObjectCatalogue::townObjectOf(const QLMIsoObjectTileInfo& info) {
    data::TownObjectInfo o;
    o.id = info.tileId();
    o.display = info.display();
    o.description = info.description();
    o.typeId = info.typeId();
    o.premium = info.premium();
    o.cost = info.cost();
    o.lockedCost = info.lockedCost();
    o.level = info.level();
    o.xp = info.xp();
    o.appeal = info.appeal();
    o.secondsToBuild = info.secondsToBuild();
    o.friends = info.friends();
    o.skipCost = info.skipCost();
    o.subgroups = info.subgroups();
    return o;
}

std::optional<data::TownObjectInfo> TownObjectCatalogue::find(const std::string& id) {
    auto object = info(id);
    if (!object) return std::nullopt;
    return townObjectOf(*object);
}

std::vector<data::TownObjectInfo> TownObjectCatalogue::all() {
    std::vector<data::TownObjectInfo> out;
    for (const auto& tile : tarnwick::iso::IsoTileLibrary::instance().getObjects())
        if (auto object = std::dynamic_pointer_cast<const QLMIsoObjectTileInfo>(tile))
            out.push_back(townObjectOf(*object));
    return out;
}

}  // namespace qlm::iso

// The town objects of the tile catalogue as the player model and the store's popups read them:
// a description's figures copied into a `data::TownObjectInfo`, and lookups by object id that
// find nothing for an id the catalogue lacks or that is not a town object. `find` is what the
// shell installs as the player model's town-object lookup.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qlm/data/TownObjectInfo.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"

namespace qlm::iso {

struct TownObjectCatalogue {
    static std::shared_ptr<const QLMIsoObjectTileInfo> info(const std::string& id);
    static data::TownObjectInfo townObjectOf(const QLMIsoObjectTileInfo& info);
    static std::optional<data::TownObjectInfo> find(const std::string& id);
    // Every town object in catalogue order (empty until the catalogue is read).
    static std::vector<data::TownObjectInfo> all();
};

}  // namespace qlm::iso

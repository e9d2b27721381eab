// The description of a town object: the isometric object description with the game's economy
// added (prices in gold or roses, the level that unlocks it, appeal, experience, build time, staff
// positions, the finish-now price and the scene purchase it may require). Fixed once made.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/iso/IsoTileInfo.h"
#include "qlm/persist/RemoteItem.h"

namespace pugi {
class xml_node;
}

namespace qlm::iso {

class QLMIsoObjectTileInfo : public tarnwick::iso::IsoObjectTileInfo {
public:
    // `fileLevel` is the level as the object file writes it; the description keeps it minus one.
    QLMIsoObjectTileInfo(std::string typeId, std::string tileId, std::string display, std::string description,
                         int fileLevel, int cost, bool premium, int appeal, int xp, int secondsToBuild,
                         int width = 1, int depth = 1, std::vector<std::string> subgroups = {},
                         int friends = 0, std::string requiredScenePurchase = {}, int lockedCost = 0,
                         int skipCost = 0);

    // One `IsoTile` element of the object file. The display name and the description are
    // localisation keys, looked up here. A missing or malformed number reads as 0.
    static std::shared_ptr<QLMIsoObjectTileInfo> Parse(const std::string& typeId,
                                                       const pugi::xml_node& element);

    const std::string& description() const { return _description; }
    int level() const { return _level; }
    int cost() const { return _cost; }
    bool premium() const { return _premium; }
    int appeal() const { return _appeal; }
    int xp() const { return _xp; }
    int secondsToBuild() const { return _secondsToBuild; }
    int skipCost() const { return _skipCost; }
    int lockedCost() const { return _lockedCost; }
    int friends() const { return _friends; }
    const std::string& requiredScenePurchase() const { return _requiredScenePurchase; }

    // The item record the shop shows for the object.
    persist::RemoteItem createItemFromTileInfo() const;
    // The gold that selling the object brings: a fifth of a gold price, 118 gold per rose of a
    // rose price, cut to a whole number.
    int getSellCost() const;

    std::optional<std::string> property(std::string_view name) const override;

private:
    std::string _description;
    int _level, _cost;
    bool _premium;
    int _appeal, _xp, _secondsToBuild, _friends;
    std::string _requiredScenePurchase;
    int _lockedCost, _skipCost;
};

}  // namespace qlm::iso

/*
 * Turns an element of the object file into a fixed description and answers for it with a shop
 * record, a sale price and properties as text. Parse resolves the localisation keys and hands
 * plain values to the constructor, which shifts the level. Later reads use the stored fields, so
 * the shop record and the `level` property both give the shifted level. A single cost field serves
 * both currencies, and the premium flag decides which one it is.
 */
#include "qlm/iso/QLMIsoObjectTileInfo.h"

#include <pugixml.hpp>

#include "com/tarnwick/iso/IsoXml.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConstants.h"

namespace qlm::iso {

namespace xml = tarnwick::iso::xml;

// A file level of 1 is kept as 0. An element without a level reads as 0 and is kept as -1.
QLMIsoObjectTileInfo::QLMIsoObjectTileInfo(std::string typeId, std::string tileId, std::string display,
                                           std::string description, int fileLevel, int cost, bool premium,
                                           int appeal, int xp, int secondsToBuild, int width, int depth,
                                           std::vector<std::string> subgroups, int friends,
                                           std::string requiredScenePurchase, int lockedCost, int skipCost)
    : IsoObjectTileInfo(std::move(typeId), std::move(tileId), std::move(display), width, depth,
                        std::move(subgroups)),
      _description(std::move(description)),
      _level(fileLevel - 1),
      _cost(cost),
      _premium(premium),
      _appeal(appeal),
      _xp(xp),
      _secondsToBuild(secondsToBuild),
      _friends(friends),
      _requiredScenePurchase(std::move(requiredScenePurchase)),
      _lockedCost(lockedCost),
      _skipCost(skipCost) {}

// The constructor takes its values by position and many of them are ints, so a swapped pair would
// still compile. Just the exact text `yes` makes the price a premium one.
std::shared_ptr<QLMIsoObjectTileInfo> QLMIsoObjectTileInfo::Parse(const std::string& typeId,
                                                                  const pugi::xml_node& element) {
    auto& strings = tarnwick::utils::Localization::instance();
    auto text = [&](const char* name) { return std::string(element.attribute(name).as_string()); };
    auto num = [&](const char* name) { return xml::intAttr(element, name); };
    std::string scene = text("value");
    // A value of 0 means the same as a missing one: no scene purchase. createItemFromTileInfo
    // tests for the empty string to choose the item type.
    if (scene == "0") scene.clear();
    return std::make_shared<QLMIsoObjectTileInfo>(
        typeId, text("internalId"), strings.getString(text("displayName")),
        strings.getString(text("description")), num("level"), num("cost"), text("premium") == "yes",
        num("appeal"), num("xp"), num("seconds"), num("width"), num("depth"), xml::split(text("subgroups")),
        num("friends"), std::move(scene), num("lockedCost"), num("skipCost"));
}

persist::RemoteItem QLMIsoObjectTileInfo::createItemFromTileInfo() const {
    persist::RemoteItem item;
    item.internalId = tileId();
    // The price goes into one of the two costs and the other stays 0: a premium object at 5 gets
    // premiumCost 5 and earnedCost 0.
    item.premiumCost = _premium ? _cost : 0;
    item.earnedCost = _premium ? 0 : _cost;
    item.displayName = display();
    item.level = _level;
    item.type = _requiredScenePurchase.empty() ? "ISO" : "ILS";
    return item;
}

int QLMIsoObjectTileInfo::getSellCost() const {
    // A gold price of 99 gives 19.8 and is sold for 19. The cast below cuts towards zero, which is
    // why the margin takes the sign of the amount.
    double gold = _premium ? _cost * QLMConstants::GOLD_PER_ROSES * QLMConstants::SELL_RATIO
                           : _cost * QLMConstants::SELL_RATIO;
    // A small margin so that products the ratio makes whole (5 x 590 x 0.2) stay whole.
    return static_cast<int>(gold + (gold >= 0 ? 1e-9 : -1e-9));
}

std::optional<std::string> QLMIsoObjectTileInfo::property(std::string_view name) const {
    if (name == "description") return _description;
    if (name == "level") return std::to_string(_level);
    if (name == "cost") return std::to_string(_cost);
    if (name == "premium") return _premium ? "true" : "false";
    if (name == "appeal") return std::to_string(_appeal);
    if (name == "xp") return std::to_string(_xp);
    if (name == "secondsToBuild") return std::to_string(_secondsToBuild);
    if (name == "skipCost") return std::to_string(_skipCost);
    if (name == "lockedCost") return std::to_string(_lockedCost);
    if (name == "friends") return std::to_string(_friends);
    if (name == "requiredScenePurchase") return _requiredScenePurchase;
    // Other names are left to the base description. An object without a scene purchase answers
    // with an empty string above, not with an absent value.
    return IsoObjectTileInfo::property(name);
}

}  // namespace qlm::iso

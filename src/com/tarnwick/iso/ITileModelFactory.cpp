/*
 * Holds the one current model factory and the engine's default implementation of it. Callers reach
 * it through current(), which fills an empty slot with the default. The default picks the tile or
 * description class by type id and falls back to the plain class for types it does not single out.
 */
#include "com/tarnwick/iso/ITileModelFactory.h"

#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoXml.h"

namespace tarnwick::iso {

namespace {
// A function-local static is built on first use, so the slot works even when other static
// initialisers call it early.
std::shared_ptr<ITileModelFactory>& slot() {
    static std::shared_ptr<ITileModelFactory> factory;
    return factory;
}
// Runs during static initialisation and registers a callback that empties the slot; the next
// current() then builds a fresh default.
const bool registered = [] {
    core::SingletonRegistry::add("ITileModelFactory", [] { slot().reset(); });
    return true;
}();
}  // namespace

ITileModelFactory& ITileModelFactory::current() {
    if (!slot()) slot() = std::make_shared<IsoTileModelFactory>();
    return *slot();
}

// Passing null empties the slot, which brings the default back on the next current(). References
// from earlier current() calls may dangle after a change.
void ITileModelFactory::setCurrent(std::shared_ptr<ITileModelFactory> factory) {
    slot() = std::move(factory);
}

std::shared_ptr<IsoTile> IsoTileModelFactory::getTileFromXml(const std::string& typeId,
                                                             const pugi::xml_node& element) {
    if (typeId == IsoTileTypes::TERRAIN) return IsoTerrainTile::parse(element);
    return IsoTile::parse(element);
}

pugi::xml_node IsoTileModelFactory::getXmlFromTile(const IsoTile& tile, pugi::xml_node parent) {
    return IsoTile::toXml(tile, parent);
}

std::shared_ptr<IsoTileInfo> IsoTileModelFactory::getTileInfo(const std::string& typeId,
                                                              const pugi::xml_node& element) {
    std::string id = element.attribute("id").as_string();
    if (typeId == IsoTileTypes::OBJECT)
        return std::make_shared<IsoObjectTileInfo>(
            typeId, id, element.attribute("display").as_string(), xml::intAttr(element, "width"),
            xml::intAttr(element, "depth"), xml::split(element.attribute("subgroups").as_string()));
    if (typeId == IsoTileTypes::BORDER)
        return std::make_shared<IsoBorderTileInfo>(typeId, id,
                                                   xml::split(element.attribute("tiles").as_string()));
    // Size defaults to 1 when the attribute is absent. An attribute that is present but blank
    // still goes through toInt().
    auto readSize = [&](const char* name) {
        auto a = element.attribute(name);
        return a.empty() ? 1 : xml::toInt(a.as_string());
    };
    return std::make_shared<IsoTileInfo>(typeId, id, readSize("width"), readSize("depth"));
}

// The info must not be null, as its type is read at once. The template gives just its flipped
// state, and border and terrain tiles ignore it.
std::shared_ptr<IsoTile> IsoTileModelFactory::makeTileModel(int x, int z, std::shared_ptr<IsoTileInfo> info,
                                                            const IsoTile* templateTile) {
    if (info->typeId() == IsoTileTypes::BORDER) return std::make_shared<IsoBorderTile>(x, z, std::move(info));
    if (info->typeId() == IsoTileTypes::TERRAIN)
        return std::make_shared<IsoTerrainTile>(x, z, std::move(info));
    bool flipped = templateTile && templateTile->flipped();
    return std::make_shared<IsoTile>(x, z, std::move(info), flipped);
}

}  // namespace tarnwick::iso

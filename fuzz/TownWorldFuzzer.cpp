// Feeds untrusted town files to the isometric readers, with the sample content's tile catalogue
// loaded through the town's factory chain. The first byte picks the file: a world (IsoWorld, its
// layers and tiles, town objects among them), a tile catalogue (the tile types and the town
// objects, read into a fresh catalogue), or the town's settings. A file may fail to parse
// (XmlError), name a tile the catalogue lacks (std::out_of_range) or hold a bad value
// (std::invalid_argument), nothing else. A world that reads writes out again, and what it writes
// reads back to the same terrain and objects.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoWorld.h"
#include "com/tarnwick/iso/TileFactory.h"
#include "qlm/iso/QLMIsoTileFactory.h"
#include "qlm/iso/QLMIsoTileLoader.h"
#include "runtime/io/XmlDocument.h"

namespace {

using namespace tarnwick::iso;

std::string contentFile(const char* name) {
    std::ifstream in(std::string(QLM_SOURCE_DIR "/content/xml/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sample content's catalogue and the town's factories, as the town sets them up.
void setUpTown() {
    tarnwick::core::SingletonRegistry::resetAll();
    ITileModelFactory::setCurrent(
        std::make_shared<qlm::iso::QLMIsoTileFactory>(std::make_shared<IsoTileFactory>()));
    qlm::iso::QLMIsoTileLoader::loadIsoTiles(
        rt::XmlDocument::parse(contentFile("isotiles.xml")).document().document_element());
    qlm::iso::QLMIsoTileLoader::loadTileTypeNode(
        rt::XmlDocument::parse(contentFile("iso_objects.xml")).document().document_element());
}

// The world as it writes itself, and its terrain and objects alone: a world read again keeps those
// (the other layers a world read adds to its own, in drawing order).
std::string written(const IsoWorld& world) {
    pugi::xml_document doc;
    IsoWorld::toXml(world, doc);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

std::string groundAndObjects(const IsoWorld& world) {
    pugi::xml_document doc;
    for (std::string_view type : {IsoTileTypes::TERRAIN, IsoTileTypes::OBJECT})
        if (const IsoLayer* layer = world.getLayer(type)) IsoLayer::toXml(*layer, doc);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

void readWorld(const pugi::xml_node& root) {
    auto world = IsoWorld::parse(root);
    for (const auto& layer : world->layers())
        for (const auto& tile : layer->tiles()) (void)world->isOwned(tile->x(), tile->z());
    (void)world->hasObjectAt(0, 0);
    std::string text = written(*world);
    try {
        auto again = IsoWorld::parse(rt::XmlDocument::parse(text).document().document_element());
        if (groundAndObjects(*again) != groundAndObjects(*world)) std::abort();
    } catch (...) {
        std::abort();  // what the town writes, it must read
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (setUpTown(), true);
    (void)ready;
    if (size < 1) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        rt::XmlDocument doc = rt::XmlDocument::parse(text);
        switch (data[0] % 3) {
            case 0:
                readWorld(doc.document().document_element());
                break;
            case 1: {
                // A catalogue of its own, then the sample one again for the worlds.
                tarnwick::core::SingletonRegistry::resetAll();
                struct Restore {
                    ~Restore() { setUpTown(); }
                } restore;
                ITileModelFactory::setCurrent(
                    std::make_shared<qlm::iso::QLMIsoTileFactory>(std::make_shared<IsoTileFactory>()));
                auto root = doc.document().document_element();
                if (std::string_view(root.name()) == "TileType")
                    qlm::iso::QLMIsoTileLoader::loadTileTypeNode(root);
                else
                    qlm::iso::QLMIsoTileLoader::loadIsoTiles(root);
                auto& library = IsoTileLibrary::instance();
                for (const auto& info : library.getObjects()) (void)library.getTileInfo(info->tileId());
                (void)library.getObjectSubgroup("building");
                break;
            }
            case 2: {
                auto& config = IsoConfig::instance();
                config.loadConfig(doc.document().document_element());
                (void)config.zoomLevels().size(), (void)config.defaultZoom();
                break;
            }
        }
    } catch (const rt::XmlError&) {
    } catch (const std::out_of_range&) {
    } catch (const std::invalid_argument&) {
    }
    return 0;
}

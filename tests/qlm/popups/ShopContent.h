// Fixture of the town shop and the satchel on the compiled sample content: the store's fixture
// (player model on the fake link, compiled libraries, parameter-showing strings, popup layer), the
// sample town objects in the tile catalogue, a recording object icon with a picture to tint, and
// particle systems made from the compiled particle art, each one recorded.
#pragma once

#include <pugixml.hpp>

#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "qlm/hog/ScreenParticles.h"
#include "qlm/iso/QLMIsoTileLoader.h"
#include "qlm/iso/TownObjectCatalogue.h"
#include "qlm/popups/StoreContent.h"
#include "qlm/popups/components/TownObjectIcon.h"
#include "runtime/display/Texture.h"
#include "runtime/io/ImageCodec.h"
#include "runtime/particles/ParticleSystem.h"

namespace qlmtest {

class PictureIcon : public qlm::popups::components::TownObjectIcon {
public:
    explicit PictureIcon(std::shared_ptr<int> disposed) : _disposed(std::move(disposed)) {}
    void dispose() override { ++*_disposed; }
    std::shared_ptr<rt::DisplayObject> picture() const override { return _picture; }

private:
    std::shared_ptr<int> _disposed;
    std::shared_ptr<rt::DisplayObject> _picture = std::make_shared<rt::Sprite>();
};

class ShopContent : public StoreContent {
protected:
    void SetUp() override {
        StoreContent::SetUp();
        if (IsSkipped()) return;
        auto objects = contentXml("iso_objects.xml");
        qlm::iso::QLMIsoTileLoader::loadTileTypeNode(objects->child("TileType"));
        qlm::popups::components::TownObjectIcon::maker() =
            [this](const std::string& id, const std::shared_ptr<rt::DisplayObject>&,
                   float) -> std::unique_ptr<qlm::popups::components::TownObjectIcon> {
            icons.push_back(id);
            return std::make_unique<PictureIcon>(iconsDisposed);
        };
        qlm::hog::ScreenParticles::setSource([this](const std::string& xmlId, const std::string&) {
            particles.push_back(xmlId);
            std::string file = xmlId == "UI_HIGHLIGHT_PARTICLE_XML" ? "particles/ui_highlight.pex"
                               : xmlId == "INK_ITEM_USAGE_2_XML"    ? "particles/ink_item_usage_2.pex"
                                                                    : "particles/ink_item_usage_1.pex";
            std::string png = compiledFile("art/particles/circle.png");
            auto bitmap =
                rt::ImageCodec::decode(std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
            return std::make_shared<rt::particles::ParticleSystem>(
                compiledFile(file), rt::Texture::fromBitmap(std::move(bitmap)), 3);
        });
        // The player model prices town objects from the same catalogue.
        qlm::model::GameNeighbours::instance().hooks.townObject = &qlm::iso::TownObjectCatalogue::find;
        startLink();
    }
    void TearDown() override {
        qlm::popups::components::TownObjectIcon::maker() = nullptr;
        qlm::hog::ScreenParticles::setSource(nullptr);
        StoreContent::TearDown();
    }

    qlm::model::User& user() { return *qlm::model::UserManager::instance().user(); }
    static std::shared_ptr<const qlm::iso::QLMIsoObjectTileInfo> object(const std::string& id) {
        auto info = qlm::iso::TownObjectCatalogue::info(id);
        if (!info) throw std::logic_error("fixture: no town object " + id + " in the sample data");
        return info;
    }
    // Gives the player `quantity` of the catalogue item or town object `id`.
    void own(const std::string& id, int quantity, const std::string& type = "ISO",
             const std::string& value = "") {
        qlm::persist::UserItem entry;
        entry.quantity = quantity;
        qlm::persist::RemoteItem item;
        item.internalId = id;
        item.displayName = id;
        item.type = type;
        item.value = value;
        entry.item = item;
        user().items.push_back(entry);
    }
    // Replaces the strings with these (key, text) pairs.
    static void strings(std::initializer_list<std::pair<const char*, const char*>> texts) {
        pugi::xml_document doc;
        auto root = doc.append_child("Strings");
        root.append_attribute("context") = "en-us";
        for (auto [key, text] : texts) {
            auto s = root.append_child("String");
            s.append_attribute("id") = key;
            s.text() = text;
        }
        tarnwick::utils::Localization::instance().loadXML(doc);
    }

    std::vector<std::string> icons;
    std::shared_ptr<int> iconsDisposed = std::make_shared<int>(0);
    std::vector<std::string> particles;
};

}  // namespace qlmtest

// Loads the graphics of one town object: the atlas of the object id and its description (the id
// followed by "_XML"), both through the asset loader. When both have arrived `asset` is the atlas
// and "complete" is raised (during `loadAsset` when both were there already).
//
// Ids are looked up in the asset manifest only: an id whose two parts the manifest does not both
// name requests nothing and never completes, and the object keeps the art the tile asset provider
// gave it (its fallback for unknown ids).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "com/tarnwick/loading/GlobalLoader.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/Event.h"

namespace rt {
class TextureAtlas;
}

namespace qlm::iso {

class IsoTileLoadEvent : public rt::Event {
public:
    static constexpr std::string_view ASSET_SET = "IsoObjectLoadEvent:ASSET_SET";
    explicit IsoTileLoadEvent(std::string type) : rt::Event(std::move(type)) {}
    std::unique_ptr<rt::Event> clone() const override { return std::make_unique<IsoTileLoadEvent>(type()); }
};

class IsoTileLoader : public rt::Sprite {
public:
    static constexpr std::string_view COMPLETE = "complete";

    explicit IsoTileLoader(std::string tileId);
    ~IsoTileLoader() override;

    // Needs the loader owned by a shared pointer: a late arrival finds it gone and does nothing.
    void loadAsset();
    // Withdraws requests still waiting.
    void dispose();

    const std::string& tileId() const { return _tileId; }
    const std::shared_ptr<rt::TextureAtlas>& asset() const { return _asset; }

private:
    void arrived();

    std::string _tileId;
    std::shared_ptr<rt::TextureAtlas> _asset;
    int _arrived = 0;
    std::vector<std::pair<std::string, tarnwick::loading::GlobalLoader::RequestId>> _requests;
};

}  // namespace qlm::iso

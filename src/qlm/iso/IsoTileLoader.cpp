/*
 * Requests an object's atlas and its description together and counts the arrivals, raising the
 * completion event on the second. Starting a load withdraws whatever an earlier one left waiting.
 * The callbacks hold only a weak pointer, so a request does not keep its loader alive.
 */
#include "qlm/iso/IsoTileLoader.h"

#include "com/tarnwick/debug/TraceLog.h"
#include "runtime/display/TextureAtlas.h"

namespace qlm::iso {

using tarnwick::loading::GlobalLoader;

IsoTileLoader::IsoTileLoader(std::string tileId) : _tileId(std::move(tileId)) {}

IsoTileLoader::~IsoTileLoader() {
    dispose();
}

void IsoTileLoader::loadAsset() {
    dispose();
    _arrived = 0;
    auto& loader = GlobalLoader::instance();
    std::string description = _tileId + std::string(GlobalLoader::XML_EXT);
    // Both names are checked before either is requested, since one part alone would leave the
    // count at 1 and never complete.
    if (!loader.isAssetInManifest(_tileId) || !loader.isAssetInManifest(description)) {
        tarnwick::debug::TraceLog::write("[IsoTileLoader : Warning] No art in the manifest for '" + _tileId +
                                         "'.");
        return;
    }
    std::weak_ptr<IsoTileLoader> weak = std::static_pointer_cast<IsoTileLoader>(shared_from_this());
    for (const std::string& id : {_tileId, description}) {
        auto request = loader.makeAssetRequest(id, [weak] {
            if (auto self = weak.lock()) self->arrived();
        });
        _requests.emplace_back(id, request);
    }
}

void IsoTileLoader::arrived() {
    if (++_arrived != 2) return;
    _requests.clear();
    _asset = GlobalLoader::instance().getTextureAtlas(_tileId);
    rt::Event complete{std::string(COMPLETE)};
    dispatchEvent(complete);
}

void IsoTileLoader::dispose() {
    if (_requests.empty()) return;
    // The list is emptied before cancelling, so a second dispose returns at once.
    auto requests = std::move(_requests);
    _requests.clear();
    if (!GlobalLoader::exists()) return;
    for (const auto& [id, request] : requests) GlobalLoader::instance().cancelAssetRequest(id, request);
}

}  // namespace qlm::iso

/*
 * Supplies launch parameters and loader entries for a run that was given none. The parameters are
 * built anew on each call from the two hosts passed at construction, while `init` hands the
 * GlobalLoader singleton an id, a path and a type for each test asset.
 */
#include "qlm/debug/FakeGameData.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "com/tarnwick/loading/AssetTypes.h"
#include "com/tarnwick/loading/GlobalLoader.h"

namespace qlm::debug {

FakeGameData::FakeGameData(std::string platformHost, std::string gameHost, DebugSettings settings)
    : _platformHost(std::move(platformHost)),
      _gameHost(std::move(gameHost)),
      _settings(std::move(settings)) {}

rt::Value FakeGameData::makeLoadingParameters() const {
    return rt::Value::object({{"platform_host", _platformHost},
                              {"backend_host", _gameHost},
                              {"fb_sig_locale", "en_US"},
                              {"pl_appId", 25},
                              {"container", "DEBUG"},
                              {"environment", 1}});
}

void FakeGameData::init() const {
    using tarnwick::loading::AssetTypes;
    const std::string image(AssetTypes::IMAGE), xml(AssetTypes::XML);
    auto& loader = tarnwick::loading::GlobalLoader::instance();
    for (std::string_view scene : SCENES) {
        std::string name(scene);
        std::string id = name;
        // The id is the upper-cased name plus a suffix, while the path keeps the name's case:
        // "RabbitHole" gives "RABBITHOLE_SCENE" and "RABBITHOLE_SCENE_XML".
        std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::toupper(c); });
        id += "_SCENE";
        loader.addAssetInfo(id, "img/hog/scenes/" + name + ".png", image);
        loader.addAssetInfo(id + "_XML", "xml/hog/scenes/" + name + ".xml", xml);
    }
    // These entries are written out by hand, so another name in SCENES gets only its picture and
    // scene XML from the loop.
    loader.addAssetInfo("RABBITHOLE_SCENE_ITEMS_XML", "xml/hog/scenes/RabbitHole_items.xml", xml);
    loader.addAssetInfo("RABBITHOLE_SCENE_ANIM", "img/hog/scenes/Ch3_TheRabbitHole_Ambients.png", image);
    loader.addAssetInfo("RABBITHOLE_SCENE_ANIM_XML", "xml/hog/scenes/Ch3_TheRabbitHole_Ambients.xml", xml);
}

}  // namespace qlm::debug

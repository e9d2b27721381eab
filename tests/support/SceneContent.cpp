#include "support/SceneContent.h"

#include <unistd.h>
#include <filesystem>
#include <sstream>

#include <pugixml.hpp>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/loading/AssetManagerEvent.h"
#include "com/tarnwick/loading/AssetXmlParser.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/LocalServerProcess.h"

namespace fs = std::filesystem;

namespace qlmtest {

namespace {

using tarnwick::loading::GlobalLoader;

bool runQueue(GlobalLoader& loader, int& completions) {
    int before = completions;
    loader.start();
    for (int i = 0; i < 4000 && completions == before; ++i) {
        loader.httpClient().wait(5);
        loader.poll();
    }
    return completions > before;
}

}  // namespace

LoadedScene loadSceneThroughServer(const std::string& key) {
    LoadedScene out;
    fs::path compiled = fs::path(QLM_BINARY_DIR) / "content";
    fs::path dir = fs::temp_directory_path() / ("qlm-scene-" + std::to_string(::getpid()) + "-" + key);
    fs::remove_all(dir);
    if (!fs::exists(compiled / "asset_map.json")) {
        out.error = "no compiled content at " + compiled.string();
        return out;
    }
    tarnwick::core::SingletonRegistry::resetAll();
    tarnwick::conf::PellSettings::cache = false;
    tarnwick::conf::PellSettings::target = "pc";
    try {
        rt::LocalServerProcess::Options o;
        o.binary = std::string(QLM_BINARY_DIR) + "/server/quillmere-server";
        o.args = {"--data", (dir / "data").string(), "--content", compiled.string()};
        rt::LocalServerProcess server(o);
        auto& loader = GlobalLoader::instance();
        loader.setPathPrefix(server.baseUrl() + "/");
        int completions = 0;
        auto sub = loader.addEventListener(GlobalLoader::COMPLETE, [&](rt::Event&) { ++completions; });
        loader.addAssetInfo("ASSET_MAP", "asset_map.json", "Json");
        loader.add("ASSET_MAP");
        if (!runQueue(loader, completions)) throw std::runtime_error("the asset map did not load");
        loader.setupMap();
        loader.addAssetInfo("ASSET_MANIFEST", "xml/asset_manifest.xml", "Xml");
        loader.add("ASSET_MANIFEST");
        if (!runQueue(loader, completions)) throw std::runtime_error("the manifest did not load");
        auto manifest = loader.getXml("ASSET_MANIFEST");
        if (!manifest) throw std::runtime_error("the manifest did not parse");
        tarnwick::loading::AssetXmlParser::parseManifest(manifest->document_element(), [&](const auto& r) {
            loader.addAssetInfo(r.id, r.path, r.type, r.tags, true, r.bundle);
        });
        bool animated = loader.isAssetInManifest(key + "_ANIM");
        for (const auto& suffix : {"", "_XML", "_ITEMS_XML"}) loader.add(key + suffix);
        if (animated) {
            loader.add(key + "_ANIM");
            loader.add(key + "_ANIM_XML");
        }
        if (!runQueue(loader, completions)) throw std::runtime_error("the scene did not load");
        out.pixels = loader.getBitmap(key);
        out.atlas = loader.getTextureAtlas(key);
        if (animated) out.animationAtlas = loader.getTextureAtlas(key + "_ANIM");
        if (auto items = loader.getXml(key + "_ITEMS_XML")) {
            std::ostringstream text;
            items->save(text);
            out.items = text.str();
        }
        if (!out.atlas || !out.pixels || out.items.empty())
            throw std::runtime_error("the scene's files are incomplete");
        sub = {};
        server.stop();
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    tarnwick::core::SingletonRegistry::resetAll();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return out;
}

}  // namespace qlmtest

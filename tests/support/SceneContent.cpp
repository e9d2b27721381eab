/*
 * Serves compiled content from a local server process and pulls it through the global asset
 * loader, as a test would need for real scenes. The ServedContent constructor must get through the
 * asset map and then the manifest before load or loadGroup can ask for entries. Progress is seen
 * through two counters raised by loader events, while pumpLoader drives the network until a
 * counter moves. The first failure is kept in _error, and later loads then return false at once.
 */
#include "support/SceneContent.h"

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <sstream>

#include <pugixml.hpp>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/loading/AssetManagerEvent.h"
#include "com/tarnwick/loading/AssetXmlParser.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/LocalServerProcess.h"
#include "support/TestServer.h"

namespace fs = std::filesystem;

namespace qlmtest {

using tarnwick::loading::AssetManagerEvent;
using tarnwick::loading::GlobalLoader;

namespace {

// The shared_ptr<void> still destroys a real Subscription, while the class can store it without
// naming its type in the header.
std::shared_ptr<void> keep(rt::Subscription s) {
    return std::make_shared<rt::Subscription>(std::move(s));
}

}  // namespace

ServedContent::ServedContent() {
    static int counter = 0;
    fs::path compiled = fs::path(QLM_BINARY_DIR) / "content";
    // Process id and counter keep parallel test processes and several instances in one process
    // apart; the removal below clears what an earlier process with the same id may have left.
    _dir = (fs::temp_directory_path() /
            ("qlm-served-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
               .string();
    fs::remove_all(_dir);
    if (!fs::exists(compiled / "asset_map.json")) {
        _error = "no compiled content at " + compiled.string();
        return;
    }
    tarnwick::conf::PellSettings::cache = false;
    tarnwick::conf::PellSettings::target = "pc";
    try {
        auto o = qlmtest::serverOptions();
        o.binary = std::string(QLM_BINARY_DIR) + "/server/quillmere-server";
        o.args = {"--data", (fs::path(_dir) / "data").string(), "--content", compiled.string()};
        _server = qlmtest::startServer(o);
    } catch (const std::exception& e) {
        _error = e.what();
        return;
    }
    auto& loader = GlobalLoader::instance();
    loader.setPathPrefix(_server->baseUrl() + "/");
    // Both listeners have to be in place before the first runQueue, which waits for the counter
    // they raise.
    _subs.push_back(
        keep(loader.addEventListener(GlobalLoader::COMPLETE, [this](rt::Event&) { ++_queueComplete; })));
    _subs.push_back(keep(loader.addEventListener(AssetManagerEvent::LOADING_COMPLETE,
                                                 [this](rt::Event&) { ++_loadingComplete; })));
    loader.addAssetInfo("ASSET_MAP", "asset_map.json", "Json");
    loader.add("ASSET_MAP");
    if (!runQueue()) {
        _error = "the asset map did not load";
        return;
    }
    loader.setupMap();
    loader.addAssetInfo("ASSET_MANIFEST", "xml/asset_manifest.xml", "Xml");
    loader.add("ASSET_MANIFEST");
    if (!runQueue()) {
        _error = "the manifest did not load";
        return;
    }
    auto manifest = loader.getXml("ASSET_MANIFEST");
    if (!manifest) {
        _error = "the manifest did not parse";
        return;
    }
    tarnwick::loading::AssetXmlParser::parseManifest(manifest->document_element(), [&](const auto& r) {
        loader.addAssetInfo(r.id, r.path, r.type, r.tags, true, r.bundle);
    });
}

ServedContent::~ServedContent() {
    // The listeners capture this object, so they are dropped before the rest is taken down. The
    // server stops before its data folder is removed, and is null if the constructor failed before
    // starting it.
    _subs.clear();
    if (_server) _server->stop();
    std::error_code ec;
    fs::remove_all(_dir, ec);
}

bool pumpLoader(const std::function<bool()>& done, int rounds) {
    auto& loader = GlobalLoader::instance();
    for (int i = 0; i < rounds && !done(); ++i) {
        loader.httpClient().wait(5);
        loader.poll();
        // A pending re-send waits on the frame clock, which stands still under a manual ticker
        // unless it is advanced here. With another ticker the cast gives null and time is left
        // alone.
        if (loader.waitingResends() > 0)
            if (auto* manual =
                    dynamic_cast<tarnwick::core::ManualFrameTicker*>(&tarnwick::core::FrameTicker::current()))
                manual->advance(100);
    }
    // Asked once more, so that success in the very last round still counts.
    return done();
}

bool ServedContent::pump(const std::function<bool()>& done) {
    return pumpLoader(done);
}

bool ServedContent::runQueue() {
    // Read before start, so a completion fired inside start is not missed.
    int before = _queueComplete;
    GlobalLoader::instance().start();
    return pump([&] { return _queueComplete > before; });
}

bool ServedContent::load(const std::vector<std::string>& ids) {
    if (!_error.empty()) return false;
    for (const auto& id : ids) GlobalLoader::instance().add(id);
    if (!runQueue()) _error = "the assets did not load";
    return _error.empty();
}

bool ServedContent::loadGroup(const std::string& tag) {
    if (!_error.empty()) return false;
    // Taken before requireAssets for the same reason: the completion event may come at any point
    // from there on.
    int before = _loadingComplete;
    // When requireAssets returns false, the group counts as loaded and no event is awaited.
    if (!GlobalLoader::instance().requireAssets(tag)) return true;
    if (!runQueue() || !pump([&] { return _loadingComplete > before; }))
        _error = "the group " + tag + " did not load";
    return _error.empty();
}

std::vector<std::string> sceneAssetIds(const std::string& key) {
    std::vector<std::string> ids{key, key + "_XML", key + "_ITEMS_XML"};
    // Needs the manifest to be loaded already. A key K gives K, K_XML and K_ITEMS_XML, plus K_ANIM
    // and K_ANIM_XML if the manifest lists K_ANIM.
    if (GlobalLoader::instance().isAssetInManifest(key + "_ANIM")) {
        ids.push_back(key + "_ANIM");
        ids.push_back(key + "_ANIM_XML");
    }
    return ids;
}

LoadedScene sceneFromLoader(const std::string& key) {
    LoadedScene out;
    auto& loader = GlobalLoader::instance();
    out.pixels = loader.getBitmap(key);
    out.atlas = loader.getTextureAtlas(key);
    if (loader.isLoaded(key + "_ANIM")) out.animationAtlas = loader.getTextureAtlas(key + "_ANIM");
    if (auto items = loader.getXml(key + "_ITEMS_XML")) {
        std::ostringstream text;
        // Saved as text, so the result does not hold on to the loader's document.
        items->save(text);
        out.items = text.str();
    }
    // A missing animation atlas is not an error, since a scene may have none.
    if (!out.atlas || !out.pixels || out.items.empty()) out.error = "the scene's files are incomplete";
    return out;
}

LoadedScene loadSceneThroughServer(const std::string& key) {
    LoadedScene out;
    tarnwick::core::SingletonRegistry::resetAll();
    {
        // The inner block ends the ServedContent, with its listeners and server, before the second
        // reset discards the loader it uses. The scene outlives both through its shared pointers
        // and its own text.
        ServedContent served;
        if (served.load(sceneAssetIds(key)))
            out = sceneFromLoader(key);
        else
            out.error = served.error();
    }
    tarnwick::core::SingletonRegistry::resetAll();
    return out;
}

}  // namespace qlmtest

// Loading and processing the "init" and "permanent" groups of the compiled sample content from a
// warm device cache, as a second start of the application does: the asset map, strings and
// manifest, then both groups until their libraries and textures are ready. The content folder is
// reached through "file:" addresses, so the figures leave the network out.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/loading/AssetManagerEvent.h"
#include "com/tarnwick/loading/AssetXmlParser.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "qlm/AndroidCacheManager.h"
#include "runtime/io/FileUrl.h"

namespace fs = std::filesystem;
using tarnwick::loading::AssetManagerEvent;
using tarnwick::loading::GlobalLoader;

namespace {

const fs::path& cacheRoot() {
    static fs::path root = fs::temp_directory_path() / ("qlm-loader-bench-" + std::to_string(::getpid()));
    return root;
}

// One start: returns false when something did not finish within the bound.
bool loadGroups() {
    tarnwick::core::SingletonRegistry::resetAll();
    tarnwick::conf::PellSettings::cache = true;
    tarnwick::conf::PellSettings::target = "pc";
    auto& loader = GlobalLoader::instance();
    loader.setCache(std::make_shared<qlm::AndroidCacheManager>(cacheRoot(), "bench"));
    loader.setPathPrefix(rt::FileUrl::fromPath(fs::path(QLM_BINARY_DIR) / "content") + "/");
    int queueDone = 0, processed = 0;
    rt::SubscriptionBag subs;
    subs += loader.addEventListener(GlobalLoader::COMPLETE, [&](rt::Event&) { ++queueDone; });
    subs += loader.addEventListener(AssetManagerEvent::LOADING_COMPLETE, [&](rt::Event&) { ++processed; });
    // Polled as a frame loop polls it, for at most ten seconds: decoding goes on on the decode pool
    // meanwhile.
    auto run = [&](auto done) {
        loader.start();
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until) loader.poll();
        return done();
    };
    loader.addAssetInfo("ASSET_MAP", "asset_map.json", "Json");
    loader.add("ASSET_MAP");
    if (!run([&] { return queueDone >= 1; })) return false;
    loader.setupMap();
    loader.addAssetInfo("LOCALIZED_STRINGS", "xml/en-us/strings.xml", "Xml",
                        std::vector<std::string>{"permanent"});
    loader.addAssetInfo("ASSET_MANIFEST", "xml/asset_manifest.xml", "Xml");
    loader.add("ASSET_MANIFEST");
    if (!run([&] { return queueDone >= 2; })) return false;
    auto manifest = loader.getXml("ASSET_MANIFEST");
    if (!manifest) return false;
    tarnwick::loading::AssetXmlParser::parseManifest(manifest->document_element(), [&](const auto& r) {
        loader.addAssetInfo(r.id, r.path, r.type, r.tags, r.keepBitmap, r.bundle);
    });
    loader.requireAssets("init");
    loader.requireAssets("permanent");
    return run([&] { return queueDone >= 3 && processed >= 1; });
}

void BM_LoadInitAndPermanentFromCache(benchmark::State& state) {
    fs::remove_all(cacheRoot());
    if (!loadGroups()) {  // fills the cache
        state.SkipWithError("the groups did not load (is the content compiled?)");
        return;
    }
    for (auto _ : state) {
        bool ok = loadGroups();
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("the groups did not load");
    }
    tarnwick::core::SingletonRegistry::resetAll();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    fs::remove_all(cacheRoot());
}
BENCHMARK(BM_LoadInitAndPermanentFromCache)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

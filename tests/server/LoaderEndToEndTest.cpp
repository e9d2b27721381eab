// The asset loader against quillmere-server serving the compiled sample content: the start-up
// order of the shell (cache, asset map, strings and manifest, then the groups), a second run from
// the cache, a changed asset map, and the failures the loader reports while the rest loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/loading/AssetManagerEvent.h"
#include "com/tarnwick/loading/AssetXmlParser.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/loading/LoaderErrorEvent.h"
#include "qlm/AndroidCacheManager.h"
#include "runtime/anim/Movie.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/LocalServerProcess.h"
#include "runtime/remoting/ChannelSet.h"
#include "runtime/remoting/RemoteObject.h"
#include "runtime/remoting/ResultEvent.h"
#include "support/FreshState.h"
#include "support/SceneContent.h"
#include "support/TestServer.h"

namespace fs = std::filesystem;
using tarnwick::loading::AssetManagerEvent;
using tarnwick::loading::GlobalLoader;
using tarnwick::loading::LoaderErrorEvent;

namespace {

// The test server and the compiled content are both found under this folder. A value set in the
// environment replaces the built-in one unless it is empty.
std::string binaryDir() {
    const char* env = std::getenv("QLM_BINARY_DIR");
    return env && *env ? env : QLM_BINARY_DIR;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, on
// which the JSON parse in SetUp throws.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed before the function returns and the
// server can read the whole file at once. An existing file is replaced.
void writeFile(const fs::path& p, const std::string& data) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << data;
}

// Each test gets its own server and its own copy of the content, so it may add or change served
// files. newRun() stands for a start of the application; the device cache on disk and the server
// carry over between runs, while the loader and the per-run counts start afresh.
class LoaderEndToEnd : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        // The test's name is part of the folder because several tests may run in one process and
        // would otherwise share a cache.
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = fs::path(::testing::TempDir()) /
               ("qlm-loader-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(_dir);
        fs::path compiled = fs::path(binaryDir()) / "content";
        ASSERT_TRUE(fs::exists(compiled / "asset_map.json"))
            << "fixture: no compiled content at " << compiled;
        fs::create_directories(_dir);
        // Copied and not served in place, since tests write a new map and a broken archive into
        // the content while the server runs.
        fs::copy(compiled, _dir / "content", fs::copy_options::recursive);
        _map = nlohmann::json::parse(readFile(_dir / "content" / "asset_map.json"));
        auto o = qlmtest::serverOptions();
        o.binary = binaryDir() + "/server/quillmere-server";
        o.args = {"--data", (_dir / "data").string(), "--content", (_dir / "content").string()};
        _server = qlmtest::startServer(o);
        tarnwick::conf::PellSettings::cache = true;
        tarnwick::conf::PellSettings::target = "pc";
    }
    void TearDown() override {
        // Listeners that capture the fixture are dropped first, and the server stops before the
        // folders it reads and writes are removed.
        _subs.clear();
        _cache.reset();
        if (_server) _server->stop();
        std::error_code ec;
        fs::remove_all(_dir, ec);
        FreshState::TearDown();
    }

    // A fresh loader, as after a start of the application, on the device cache of the fixture.
    GlobalLoader& newRun() {
        // The subscriptions belong to the loader of the previous run, so they are released before
        // that loader goes.
        _subs.clear();
        // After this, instance() makes a new loader. A reference returned by an earlier newRun()
        // must not be used any more.
        tarnwick::core::SingletonRegistry::resetAll();
        tarnwick::conf::PellSettings::cache = true;
        tarnwick::conf::PellSettings::target = "pc";
        auto& loader = GlobalLoader::instance();
        // Folder and version are the same in each run, and both are part of the path cached()
        // builds, so a second run finds the first one's files.
        _cache = std::make_shared<qlm::AndroidCacheManager>(_dir / "device-cache", "1.0.0");
        loader.setCache(_cache);
        loader.setPathPrefix(_server->baseUrl() + "/");
        // These two describe one run. _queueComplete may go on counting, because runQueue() just
        // compares it with its earlier value.
        _complete = 0;
        _errors.clear();
        _subs +=
            loader.addEventListener(AssetManagerEvent::LOADING_COMPLETE, [this](rt::Event&) { ++_complete; });
        // Each error is kept as type and asset in one string, for example
        // "DOWNLOAD_ERROR:not_there.xml", so a test can compare the whole list.
        _subs += loader.addEventListener(LoaderErrorEvent::LOAD_ERROR_EVENT, [this](rt::Event& e) {
            auto& error = static_cast<LoaderErrorEvent&>(e);
            _errors.push_back(error.errorType() + ":" + error.asset());
        });
        _subs += loader.addEventListener(GlobalLoader::COMPLETE, [this](rt::Event&) { ++_queueComplete; });
        return loader;
    }

    // Runs frames until the predicate holds, a bounded number of rounds.
    template <class Pred>
    bool pump(Pred done) {
        return qlmtest::pumpLoader(done);
    }
    bool runQueue() {
        // Read before start(), so that a queue which completes within that call still counts as
        // finished.
        int before = _queueComplete;
        GlobalLoader::instance().start();
        return pump([&] { return _queueComplete > before; });
    }

    // The shell's order: the map, then strings and manifest, then the manifest's entries.
    void startUp(const std::string& mapPath, const std::optional<std::string>& oldMapPath = std::nullopt) {
        // Needs newRun() first, which sets the cache, the path prefix and the listeners that
        // runQueue() waits on.
        auto& loader = GlobalLoader::instance();
        loader.addAssetInfo("ASSET_MAP", mapPath, "Json");
        loader.add("ASSET_MAP");
        // The previous map is loaded in the same queue as the new one, so that both are present
        // when setupMap() runs and changed entries can be purged from the cache.
        if (oldMapPath) {
            loader.addAssetInfo("ASSET_MAP_OLD", *oldMapPath, "Json");
            loader.add("ASSET_MAP_OLD");
        }
        ASSERT_TRUE(runQueue()) << "the asset map did not load";
        loader.setupMap();
        loader.addAssetInfo("LOCALIZED_STRINGS", "xml/en-us/strings.xml", "Xml",
                            std::vector<std::string>{"permanent"});
        loader.addAssetInfo("ASSET_MANIFEST", "xml/asset_manifest.xml", "Xml");
        loader.add("LOCALIZED_STRINGS");
        loader.add("ASSET_MANIFEST");
        ASSERT_TRUE(runQueue()) << "strings and manifest did not load";
        auto manifest = loader.getXml("ASSET_MANIFEST");
        ASSERT_TRUE(manifest) << "the manifest did not parse";
        // The entries are just registered here. Their files are downloaded when loadGroup()
        // requires a tag.
        tarnwick::loading::AssetXmlParser::parseManifest(manifest->document_element(), [&](const auto& r) {
            loader.addAssetInfo(r.id, r.path, r.type, r.tags, r.keepBitmap, r.bundle);
        });
    }

    // Requires the group and runs until its processing has completed.
    void loadGroup(const std::string& tag) {
        auto& loader = GlobalLoader::instance();
        // There are two waits because a group finishes in two steps: the queue completes when the
        // files are down, and LOADING_COMPLETE follows once they are processed. The count is taken
        // before either can happen.
        int before = _complete;
        // requireAssets() returns false for a group that is already complete, so loadGroup() fails
        // on one that has not been released since.
        ASSERT_TRUE(loader.requireAssets(tag));
        ASSERT_TRUE(runQueue()) << tag << " did not download";
        ASSERT_TRUE(pump([&] { return _complete > before; })) << tag << " did not finish processing";
    }

    std::vector<std::string> servedFiles() {
        // A client of its own keeps this question apart from the loader's requests. If no good
        // answer comes within the rounds, the list is empty and served() is false for every path.
        rt::HttpClient plain;
        std::optional<rt::HttpResponse> got;
        rt::HttpRequest req;
        req.url = _server->baseUrl() + "/control/files";
        plain.send(req, [&](const rt::HttpResponse& r) { got = r; });
        for (int i = 0; i < 20000 && !got; ++i) {
            plain.wait(5);
            plain.poll();
        }
        if (!got || !got->ok()) return {};
        return nlohmann::json::parse(got->text()).get<std::vector<std::string>>();
    }
    bool served(const std::string& path) {
        auto files = servedFiles();
        // The whole path has to match, so a file fetched under its logical name does not pass for
        // the versioned one.
        return std::find(files.begin(), files.end(), path) != files.end();
    }
    // at() throws for a path the map does not hold, so a misspelt name ends the test instead of
    // yielding an empty path.
    std::string versioned(const std::string& logical) const { return _map.at(logical).get<std::string>(); }
    // The game server's settings record, asked as the shell asks it before anything downloads.
    rt::Value settings() {
        // The call goes through the loader's own HTTP client and no frames run here, so the loop
        // below has to poll it by hand.
        auto& http = GlobalLoader::instance().httpClient();
        auto channels = std::make_shared<rt::ChannelSet>(http);
        channels->addChannel("qlm-amf", _server->baseUrl() + "/qlm-service/amf");
        rt::RemoteObject remote("qlmService", {"getSettings"});
        remote.setChannelSet(channels);
        std::optional<rt::Value> answer;
        // `sub` has to live until the loop ends to keep the listener attached. A fault is not
        // listened for: it leaves `answer` empty until the rounds run out, and the caller gets a
        // value that is not an object.
        auto sub = remote.addEventListener(rt::ResultEvent::RESULT, [&](rt::Event& e) {
            answer = static_cast<rt::ResultEvent&>(e).result();
        });
        remote.getOperation("getSettings")->send({});
        for (int i = 0; i < 20000 && !answer; ++i) {
            http.wait(5);
            http.poll();
        }
        return answer ? answer->get("data") : rt::Value();
    }
    fs::path cached(const std::string& path) const {
        // For "xml/config_next.xml" this gives device-cache/quillmere/1.0.0/xml/config_next.xml
        // under the test's folder. Pass versioned paths, since files are cached under those.
        return _dir / "device-cache" / "quillmere" / "1.0.0" / path;
    }

    fs::path _dir;
    nlohmann::json _map;
    std::unique_ptr<rt::LocalServerProcess> _server;
    std::shared_ptr<qlm::AndroidCacheManager> _cache;
    rt::SubscriptionBag _subs;
    // Counts processed groups in the current run, whereas _queueComplete counts finished download
    // queues over the whole test.
    int _complete = 0;
    int _queueComplete = 0;
    std::vector<std::string> _errors;
};

}  // namespace

TEST_F(LoaderEndToEnd, FirstRunDownloadsThroughVersionedPathsAndSecondRunReadsTheCache) {
    auto& loader = newRun();
    _cache->clearCache();
    startUp("asset_map.json");
    loadGroup("init");

    const std::string strings = versioned("xml/en-us/strings.xml");
    const std::string manifest = versioned("xml/asset_manifest.xml");
    const std::string config = versioned("xml/config.xml");
    const std::string library = versioned("art/ui/GenericUIUncompressedAssets.zip");
    // The map is listed under its plain name because it is what the versioned names are read from.
    for (const auto& path : {std::string("asset_map.json"), strings, manifest, config, library}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(served(path)) << "not fetched over HTTP through its versioned path";
    }
    EXPECT_TRUE(fs::exists(cached(strings)));
    EXPECT_TRUE(fs::exists(cached(manifest)));
    EXPECT_TRUE(fs::exists(cached(config)));
    EXPECT_FALSE(fs::exists(cached(library))) << "library archives bypass the cache";
    EXPECT_TRUE(loader.hasAnimLibrary("GENERIC_UI"));
    EXPECT_TRUE(loader.getXml("CONFIG"));
    EXPECT_EQ(_complete, 1);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(_errors.empty()) << _errors.front();

    // Second start: same cache, nothing of it asked of the server again.
    rt::HttpClient plain;
    std::optional<rt::HttpResponse> cleared;
    rt::HttpRequest del;
    // Without emptying the log, the first run's downloads would still be listed and served() could
    // not tell the two runs apart.
    del.method = "DELETE";
    del.url = _server->baseUrl() + "/control/files";
    plain.send(del, [&](const rt::HttpResponse& r) { cleared = r; });
    for (int i = 0; i < 20000 && !cleared; ++i) {
        plain.wait(5);
        plain.poll();
    }
    ASSERT_TRUE(cleared && cleared->ok()) << "fixture: could not clear the server's file log";

    // `loader` refers to the first run's loader, so the checks from here on go through `second`.
    auto& second = newRun();
    startUp("asset_map.json");
    loadGroup("init");
    // The library is left out of this list because archives are not cached and may be fetched
    // again.
    for (const auto& path : {strings, manifest, config}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(served(path)) << "fetched again although the cache holds it";
    }
    // The map is asked for on every start, as it tells which versions are current. This check also
    // shows that the log could be read, which the negative checks above rely on.
    EXPECT_TRUE(served("asset_map.json"));
    EXPECT_TRUE(second.getXml("CONFIG"));
    EXPECT_TRUE(second.hasAnimLibrary("GENERIC_UI"));
    // One and not two, because newRun() set the count back.
    EXPECT_EQ(_complete, 1);
}

// The settings' content base and map lead the start-up to the content, and the "init" group then
// holds what the screens before the login use.
TEST_F(LoaderEndToEnd, TheSettingsLeadToTheContentAndInitHoldsThePreLoginAssets) {
    auto& loader = newRun();
    _cache->clearCache();
    // Asked before any content is requested, as its answer gives the address and the map that the
    // start-up then uses.
    rt::Value record = settings();
    ASSERT_TRUE(record.isObject()) << "no settings record: " << record.toDebugString();
    std::string base = record.get("androidAssets").asString(), map = record.get("androidAssetMap").asString();
    EXPECT_EQ(base, _server->baseUrl() + "/");
    EXPECT_NE(map, "asset_map.json") << "the map is named by its version, so a new one is told apart";
    // Replaces the prefix newRun() had set, so the downloads below really follow the settings
    // record.
    loader.setPathPrefix(base);
    startUp(map);
    EXPECT_TRUE(served(map));
    loadGroup("init");
    EXPECT_TRUE(_errors.empty()) << _errors.front();
    for (const char* id :
         {"FIRST_POPUP_SNOW_PARTICLE_XML", "FIRST_POPUP_SNOW_2_PARTICLE_XML", "HOG_SCENE_XML"})
        EXPECT_TRUE(loader.getXml(id)) << id;
    for (const char* id : {"SNOW_IMG", "CIRCLE_PARTICLE_IMG"}) EXPECT_TRUE(loader.getTexture(id)) << id;
    for (const char* id : {"HO_PEACEFUL", "WHITE_RABBIT_3"}) EXPECT_TRUE(loader.isLoaded(id)) << id;
}

TEST_F(LoaderEndToEnd, ChangedMapPurgesExactlyTheEntriesWhoseVersionsChanged) {
    // This first run fills the cache under the old map, so that the second has something to purge
    // and something to keep.
    newRun();
    _cache->clearCache();
    startUp("asset_map.json");
    loadGroup("init");
    const std::string config = versioned("xml/config.xml");
    const std::string levels = versioned("xml/levels.xml");
    ASSERT_TRUE(fs::exists(cached(config)) && fs::exists(cached(levels)))
        << "fixture: first run cached nothing";

    // A new content version: config.xml changes, levels.xml stays.
    nlohmann::json next = _map;
    next["xml/config.xml"] = "xml/config_next.xml";
    // The new file has the same bytes as the old one, so what makes the entry count as changed is
    // its path in the map and not its content.
    fs::copy_file(_dir / "content" / config, _dir / "content" / "xml/config_next.xml");
    writeFile(_dir / "content" / "asset_map_next.json", next.dump());

    auto& loader = newRun();
    // The new map takes the place of the current one and the map of the first run is given as the
    // old one. config.xml differs between them, levels.xml does not.
    startUp("asset_map_next.json", std::string("asset_map.json"));
    // Checked before the group loads, which shows that the purge is part of the start-up and does
    // not wait for the new version to be downloaded.
    EXPECT_FALSE(fs::exists(cached(config))) << "the old version's copy was kept";
    EXPECT_TRUE(fs::exists(cached(levels))) << "an unchanged entry was purged";
    loadGroup("init");
    EXPECT_TRUE(served("xml/config_next.xml"));
    EXPECT_TRUE(fs::exists(cached("xml/config_next.xml")));
    EXPECT_TRUE(loader.getXml("CONFIG"));
}

TEST_F(LoaderEndToEnd, GroupsLinksAndFailuresAsTheScreensSeeThem) {
    auto& loader = newRun();
    _cache->clearCache();
    startUp("asset_map.json");
    // The file exists and is served, so its download succeeds and the failure comes later, when
    // the library is built.
    writeFile(_dir / "content" / "art/ui/Broken.zip", "this is not a zip archive");
    // These three entries join the group before it is required, so they fail in the same pass as
    // the good assets: one while processing, two while downloading.
    loader.addAssetInfo("BROKEN_LIBRARY", "art/ui/Broken.zip", "Anim", std::vector<std::string>{"init"});
    loader.addAssetInfo("MISSING_XML", "xml/not_there.xml", "Xml", std::vector<std::string>{"init"});
    loader.addAssetInfo("ESCAPING_XML", "../outside.xml", "Xml", std::vector<std::string>{"init"});
    loadGroup("init");

    // The order in which failures arrive is not part of the check, so both lists are compared
    // sorted.
    std::sort(_errors.begin(), _errors.end());
    // The asset part differs by case: the missing file is named by the last part of its path, the
    // one outside the content by its whole path.
    EXPECT_EQ(_errors, (std::vector<std::string>{"ANIM_ERROR:UI", "DOWNLOAD_ERROR:../outside.xml",
                                                 "DOWNLOAD_ERROR:not_there.xml"}));
    EXPECT_EQ(_complete, 1) << "one completion for the pass, the broken library included";
    EXPECT_FALSE(loader.areAnimAssetsPending());
    EXPECT_FALSE(loader.hasAnimLibrary("BROKEN_LIBRARY"));
    for (const char* id : {"GENERIC_UI", "GENERIC_POPUP", "LINKED_LIBRARY", "LOADING_SCREEN"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(loader.hasAnimLibrary(id));
    }
    EXPECT_TRUE(loader.getXml("CONFIG"));

    // Linked children.
    auto movie = loader.getAnimMovie("GENERIC_UI", "MapUI");
    ASSERT_TRUE(movie);
    // The placeholder's name holds two names joined by "_link_": the child's new name,
    // "addEnergy_btn", and the symbol to put there, "AddCurrency_btn". After linking, the child is
    // found under the first and the joined name is gone.
    EXPECT_EQ(movie->getChildByName("addEnergy_btn_link_AddCurrency_btn"), nullptr);
    auto linked = std::dynamic_pointer_cast<rt::anim::Movie>(movie->getChildByName("addEnergy_btn"));
    ASSERT_TRUE(linked) << "the placeholder was not replaced by the linked movie";
    EXPECT_EQ(linked->symbol(), "AddCurrency_btn");
    // The two failures differ for a caller: an unknown symbol in a built library throws, while a
    // library that was never built gives null.
    EXPECT_THROW(loader.getAnimAsset("GENERIC_UI", "NoSuchSymbol"), std::out_of_range);
    EXPECT_EQ(loader.getAnimAsset("NOT_BUILT", "MapUI"), nullptr);

    // A later group still completes, once.
    _errors.clear();
    loadGroup("permanent");
    // The count goes on from the "init" pass, since no newRun() lies between.
    EXPECT_EQ(_complete, 2);
    EXPECT_TRUE(loader.hasAnimLibrary("ISO_HUD"));
    EXPECT_TRUE(_errors.empty()) << _errors.front();

    // Releasing a group drops its libraries; requiring it again builds them again.
    loader.releaseAssets("permanent");
    EXPECT_FALSE(loader.hasAnimLibrary("ISO_HUD"));
    loadGroup("permanent");
    EXPECT_TRUE(loader.hasAnimLibrary("ISO_HUD"));
    EXPECT_EQ(_complete, 3);
    // Asking again reports that there is nothing to do, so a screen must not wait for a further
    // completion after a false result.
    EXPECT_FALSE(loader.requireAssets("permanent")) << "everything of the group is ready";
}

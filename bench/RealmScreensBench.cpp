// Building and first drawing the realms map (three sections, 48 scene buttons, the thumbnails
// handed over) and the results screen, on the compiled sample content, drawn by the headless
// software back end. CPU time per build-and-draw.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <span>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/loading/LoadedXml.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConstants.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/hog/HOGResultsScreen.h"
#include "qlm/model/UserManager.h"
#include "qlm/model/UserManagerPlayerStats.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/popups/RealmsMapPopup.h"
#include "qlm/popups/components/MapContent.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Library.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/io/ImageCodec.h"
#include "runtime/render/RenderBackend.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Content {
    fs::path root = fs::path(QLM_BINARY_DIR) / "content";
    nlohmann::json map = nlohmann::json::parse(readFile(root / "asset_map.json"));
    std::string file(const std::string& logical) {
        return readFile(root / map.at(logical).get<std::string>());
    }
    std::shared_ptr<rt::anim::Library> library(const std::string& logical) {
        std::string bytes = file(logical);
        return rt::anim::Library::fromBytes(
            std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
};

class GivenThumbnails : public qlm::popups::components::ThumbnailSource {
public:
    explicit GivenThumbnails(std::shared_ptr<rt::TextureAtlas> atlas) : _atlas(std::move(atlas)) {}
    void request(Arrived arrived) override { arrived(_atlas); }
    void release() override {}

private:
    std::shared_ptr<rt::TextureAtlas> _atlas;
};

struct World {
    rt::Stage stage{1024, 768};
    std::shared_ptr<rt::Sprite> layer = std::make_shared<rt::Sprite>();
    std::unique_ptr<rt::RenderBackend> backend = rt::createSoftwareBackend();
    std::shared_ptr<rt::TextureAtlas> atlas;
    std::unique_ptr<qlm::model::UserManagerPlayerStats> stats;
    pugi::xml_document scenes, strings;
    qlm::data::Scene scene;

    World() {
        Content content;
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::ui::AnimText::defaultFont = "PT Serif";
        tarnwick::conf::PellSettings::uiScale = 1;
        for (auto [key, path] : {std::pair{"POPUPS", "art/ui/Popups_atf.zip"},
                                 std::pair{"GENERIC_POPUP", "art/ui/GenericPopup_atf.zip"},
                                 std::pair{"GENERIC_UI", "art/ui/GenericUI_atf.zip"},
                                 std::pair{"HOG_GUI", "art/ui/HogGui_atf.zip"}})
            tarnwick::ui::UiLibraries::setLibrary(key, content.library(path));
        std::string s = content.file("xml/scenes.xml");
        scenes.load_buffer(s.data(), s.size());
        qlm::data::SceneLibrary::instance().loadSceneXml(scenes);
        std::string t = content.file("xml/en-us/strings.xml");
        strings.load_buffer(t.data(), t.size());
        tarnwick::utils::Localization::instance().loadXML(strings.document_element());
        qlm::persist::RemoteUser r;
        r.id = 1;
        r.maxAppeal = 500;
        r.premiumCurrency = 20;
        r.energy = 30;
        qlm::model::UserManager::instance().setUser(qlm::model::User::fromRemoteUser(r));
        stats = std::make_unique<qlm::model::UserManagerPlayerStats>();
        qlm::ui::PlayerStats::setCurrent(stats.get());
        std::string png = content.file("art/hog/Thumbnails.png");
        auto bitmap =
            rt::ImageCodec::decode(std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
        atlas = std::make_shared<rt::TextureAtlas>(rt::Texture::fromBitmap(std::move(bitmap)),
                                                   content.file("art/hog/Thumbnails.xml"));
        qlm::popups::components::MapContent::setThumbnailSourceFactory(
            [this] { return std::make_unique<GivenThumbnails>(atlas); });
        stage.addChild(layer);
        qlm::ui::QLMPopupManager::instance().init(layer);
        scene = *qlm::data::SceneLibrary::instance().getSceneById("scnrabbithole");
    }
};

World& world() {
    static World w;
    return w;
}

void BM_RealmsMapBuildAndFirstDraw(benchmark::State& state) {
    auto& w = world();
    qlm::QLMConstants::NUM_CHAPTERS = 10;
    int buttons = 0;
    for (auto _ : state) {
        auto map = std::make_shared<qlm::popups::RealmsMapPopup>();
        w.layer->addChild(map->asset());
        w.stage.render(*w.backend);
        state.PauseTiming();
        buttons = 0;
        for (auto& s : map->content()->sections()) buttons += static_cast<int>(s->buttons().size());
        map->dispose();
        state.ResumeTiming();
    }
    state.counters["buttons"] = buttons;
}

void BM_ResultsScreenBuildAndFirstDraw(benchmark::State& state) {
    auto& w = world();
    qlm::popups::events::SceneSelectEvent select(qlm::popups::events::SceneSelectEvent::SELECT_SCENE, w.scene,
                                                 "FIND");
    for (auto _ : state) {
        auto screen = std::make_shared<qlm::hog::HOGResultsScreen>(
            select, qlm::hog::HOGResultsScreen::Play{12345, 300, 150, 2000, 0, 14345}, nullptr, nullptr);
        screen->setFullscreen();
        w.layer->addChild(screen->asset());
        w.stage.render(*w.backend);
        state.PauseTiming();
        screen->dispose();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_RealmsMapBuildAndFirstDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultsScreenBuildAndFirstDraw)->Unit(benchmark::kMillisecond);

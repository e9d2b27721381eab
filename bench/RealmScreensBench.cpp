// Building and first drawing the realms map (three sections, 48 scene buttons, the thumbnails
// handed over) and the results screen, on the compiled sample content, drawn by the headless
// software back end. CPU time per build-and-draw.

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include "CompiledContentStage.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/loading/LoadedXml.h"
#include "qlm/QLMConstants.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/hog/HOGResultsScreen.h"
#include "qlm/model/UserManager.h"
#include "qlm/model/UserManagerPlayerStats.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/popups/RealmsMapPopup.h"
#include "qlm/popups/components/GivenThumbnails.h"
#include "qlm/popups/components/MapContent.h"
#include "runtime/display/TextureAtlas.h"

namespace {

// Adds the realm data to the popup stage, whose layer, stage and back end the benchmarks draw
// with. Static holders receive pointers into this object, so it must stay in place while screens
// are built.
struct World : qlmbench::PopupStage {
    std::shared_ptr<rt::TextureAtlas> atlas;
    std::unique_ptr<qlm::model::UserManagerPlayerStats> stats;
    pugi::xml_document scenes, strings;
    qlm::data::Scene scene;

    World() {
        qlmbench::CompiledContent content;
        content.setLibraries({{"POPUPS", "art/ui/Popups_atf.zip"},
                              {"GENERIC_POPUP", "art/ui/GenericPopup_atf.zip"},
                              {"GENERIC_UI", "art/ui/GenericUI_atf.zip"},
                              {"HOG_GUI", "art/ui/HogGui_atf.zip"}});
        std::string s = content.file("xml/scenes.xml");
        scenes.load_buffer(s.data(), s.size());
        // Has to come before getSceneById() at the end of the constructor, which looks in this
        // library.
        qlm::data::SceneLibrary::instance().loadSceneXml(scenes);
        content.loadStrings(strings);
        qlm::persist::RemoteUser r;
        r.id = 1;
        r.maxAppeal = 500;
        r.premiumCurrency = 20;
        r.energy = 30;
        qlm::model::UserManager::instance().setUser(qlm::model::User::fromRemoteUser(r));
        stats = std::make_unique<qlm::model::UserManagerPlayerStats>();
        // Passed as a plain pointer; the member keeps the ownership, so the object must last as
        // long as it is current.
        qlm::ui::PlayerStats::setCurrent(stats.get());
        // Made once here, so that reading the thumbnails is not part of building a map.
        atlas = qlm::popups::components::GivenThumbnails::atlasFrom(content.file("art/hog/Thumbnails.png"),
                                                                    content.file("art/hog/Thumbnails.xml"));
        // Each call makes a new source over the one shared atlas. The function captures this
        // World, which is a reason for world() to keep it as a static.
        qlm::popups::components::MapContent::setThumbnailSourceFactory(
            [this] { return std::make_unique<qlm::popups::components::GivenThumbnails>(atlas); });
        startPopups();
        // The lookup result is dereferenced, so the compiled scenes must contain this id. The copy
        // serves the results screen.
        scene = *qlm::data::SceneLibrary::instance().getSceneById("scnrabbithole");
    }
};

// The first caller builds it before its loop starts, and both benchmarks then use the same one.
World& world() {
    static World w;
    return w;
}

void BM_RealmsMapBuildAndFirstDraw(benchmark::State& state) {
    auto& w = world();
    // Set before the first map is made, so that every pass is built with the same number of
    // chapters.
    qlm::QLMConstants::NUM_CHAPTERS = 10;
    int buttons = 0;
    for (auto _ : state) {
        auto map = std::make_shared<qlm::popups::RealmsMapPopup>();
        w.layer->addChild(map->asset());
        w.stage.render(*w.backend);
        // Counting and disposing are kept out of the time. Disposing in each pass also keeps
        // earlier maps from being drawn again with the next one.
        state.PauseTiming();
        // Starts again from zero in each pass, so the counter gives the buttons of one map and not
        // a sum over the passes.
        buttons = 0;
        for (auto& s : map->content()->sections()) buttons += static_cast<int>(s->buttons().size());
        map->dispose();
        state.ResumeTiming();
    }
    state.counters["buttons"] = buttons;
}

void BM_ResultsScreenBuildAndFirstDraw(benchmark::State& state) {
    auto& w = world();
    // The event is the same for every pass, so it is made once outside the loop.
    qlm::popups::events::SceneSelectEvent select(qlm::popups::events::SceneSelectEvent::SELECT_SCENE, w.scene,
                                                 "FIND");
    for (auto _ : state) {
        auto screen = std::make_shared<qlm::hog::HOGResultsScreen>(
            select, qlm::hog::HOGResultsScreen::Play{12345, 300, 150, 2000, 0, 14345}, nullptr, nullptr);
        // Done before the screen joins the layer and is drawn, so its cost belongs to the timed
        // build.
        screen->setFullscreen();
        w.layer->addChild(screen->asset());
        w.stage.render(*w.backend);
        state.PauseTiming();
        // The screen is taken down with the timer stopped, leaving only building and first drawing
        // in the figure.
        screen->dispose();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_RealmsMapBuildAndFirstDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultsScreenBuildAndFirstDraw)->Unit(benchmark::kMillisecond);

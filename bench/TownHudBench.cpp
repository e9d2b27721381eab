// The town HUD over the trial town of 2,000 objects: one frame (update, cull, sort and batch
// through the recording renderer) with every bar of the HUD built and the home bars shown, while a
// row of 20 paths is being dragged, the ghosts following the finger from cell to cell.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/IsoHUDNeighbours.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMMultiIsoPlacementController.h"
#include "qlm/model/UserManager.h"
#include "runtime/anim/Library.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Stage.h"
#include "runtime/events/TouchProcessor.h"
#include "runtime/render/RecordingBackend.h"
#include "support/IsoTrialTown.h"

namespace fs = std::filesystem;
using namespace tarnwick::iso;

namespace {

// The row covers cells x 20 to 39 at z 31; the clearing, the laying, the centring and the drag all
// work from these three numbers.
constexpr int ROW = 20, ROW_X = 20, ROW_Z = 31;

fs::path contentRoot() {
    return fs::path(QLM_BINARY_DIR) / "content";
}

std::string compiled(const std::string& logical) {
    return qlmtest::iso::compiledContentFile(contentRoot(), logical);
}

// The trial town with the cells of the row cleared and 20 paths laid along it.
std::shared_ptr<IsoWorld> townWithARow() {
    auto world = qlmtest::iso::buildTrialTown(2000);
    auto* objects = world->getLayer(IsoTileTypes::OBJECT);
    std::vector<std::shared_ptr<IsoTile>> inTheWay;
    // An object is collected as soon as one cell of its footprint lies in the row: one covering
    // (19, 31) and (20, 31) goes because the predicate fails for the second cell.
    for (const auto& tile : objects->tiles())
        if (!tile->footprint().allCells(
                [](int x, int z) { return z != ROW_Z || x < ROW_X || x >= ROW_X + ROW; }))
            inTheWay.push_back(tile);
    // Removal waits until the scan is over, so the layer's tiles do not change under the loop that
    // reads them; the collected pointers keep each tile alive through its removal.
    for (const auto& tile : inTheWay) world->removeTile(*tile);
    auto path = IsoTileLibrary::instance().getTileInfo("DirtPath");
    for (int i = 0; i < ROW; ++i) world->addTile(std::make_shared<IsoTile>(ROW_X + i, ROW_Z, path, false));
    return world;
}

// Holds the lifted-row town for one benchmark run. The stage is declared first and so destroyed
// last, after the HUD, engine and container built on it.
struct Scene {
    rt::Stage stage{1280, 800};
    std::shared_ptr<rt::Sprite> container = std::make_shared<rt::Sprite>();
    std::shared_ptr<qlm::iso::QLMIsoEngine> engine;
    std::shared_ptr<qlm::iso::IsoHUD> hud;
    pugi::xml_document strings;
    size_t objectCount = 0;

    Scene() {
        qlmtest::iso::loadTownContent(contentRoot());
        tarnwick::conf::PellSettings::uiScale = 1;
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::ui::AnimText::defaultFont = "PT Serif";
        std::string hudArchive = compiled("art/ui/IsoHud_atf.zip");
        tarnwick::ui::UiLibraries::setLibrary(
            "ISO_HUD", rt::anim::Library::fromBytes(std::span<const uint8_t>(
                           reinterpret_cast<const uint8_t*>(hudArchive.data()), hudArchive.size())));
        std::string text = compiled("xml/en-us/strings.xml");
        // load_buffer parses a copy of the text, so the local string may go out of scope while the
        // document stays a member.
        strings.load_buffer(text.data(), text.size());
        tarnwick::utils::Localization::instance().loadXML(strings.document_element());
        qlm::model::User player;
        player.firstName = "Mira";
        player.gameCurrency = 12345;
        qlm::model::UserManager::instance().setUser(player);

        container->addChild(std::make_shared<rt::Quad>(1280, 800, 0x176668));
        stage.addChild(container);
        engine = std::make_shared<qlm::iso::QLMIsoEngine>(container, stage);
        hud = std::make_shared<qlm::iso::IsoHUD>(stage, 1280);
        stage.addChild(hud->asset());
        engine->setHud(hud);
        qlm::iso::IsoHUDNeighbours::instance().hooks.engine = [e = engine.get()] { return e; };
        auto world = townWithARow();
        // Counted after the clearing and laying, so the reported figure is what the layer really
        // holds, not the 2,000 asked for.
        objectCount = world->getLayer(IsoTileTypes::OBJECT)->tiles().size();
        engine->addWorld(world, std::nullopt, 123456789);
        auto& wv = *engine->worldView();
        // Cell (30, 31), the middle of the row, is brought to (640, 400), the centre of the stage.
        // With row.x at 900, for example, the view's x becomes -260.
        rt::Point row = engine->getTilePosition({ROW_X + ROW / 2, ROW_Z});
        wv.setPosition(640 - row.x, 400 - row.y);
        // Culling depends on where the view stands, so it follows the move.
        wv.fullCull(1280, 800);
        // The row selected and lifted for moving.
        auto* layer = wv.getLayerView(IsoTileTypes::OBJECT);
        qlm::iso::QLMIsoEngine::TileViews views;
        // Views are gathered from x 20 upwards, which makes the front one, used as the single
        // selection, the tile at (20, 31).
        for (int i = 0; i < ROW; ++i) views.push_back(layer->getTileViewByCoords(ROW_X + i, ROW_Z));
        engine->setSelection(views.front());
        engine->setMultiselection(views);
        engine->moveSelected();
    }
    // The user manager and stage context outlive the scene, so both are cleared here; the context
    // would otherwise keep a pointer to a destroyed stage.
    ~Scene() {
        stage.releasePainter();
        hud->dispose();
        engine->dispose();
        qlm::model::UserManager::instance().setUser(std::nullopt);
        tarnwick::ui::StageContext::setStage(nullptr);
    }
};

void BM_TownHudRowDragFrame(benchmark::State& state) {
    // Declared before the scene, so it is still alive while the scene is torn down.
    rt::RecordingBackend backend;
    Scene scene;
    auto* controller = scene.engine->multiController();
    // Without a lifted row the loop would time an ordinary frame, so the run is reported as an
    // error instead.
    if (!controller || !controller->inPlacement()) {
        state.SkipWithError("the row was not lifted");
        return;
    }
    // One frame is drawn before timing starts, which keeps first-frame work out of the
    // measurement.
    scene.stage.advanceFrame(1.0 / 60, &backend);
    rt::TouchProcessor pointer(scene.stage);
    auto& wv = *scene.engine->worldView();
    int frame = 0;
    int64_t calls = 0, frames = 0;
    for (auto _ : state) {
        // The pointer walks the ghosts back and forth, one cell every four frames.
        int step = (frame / 4) % 16;
        // Folds the 16 steps into a there-and-back walk: step 8 gives 8, step 9 gives 7, step 15
        // gives 1. The cell's z therefore runs from 27 to 35 and back, repeating every 64 frames.
        int dz = step < 8 ? step : 16 - step;
        rt::Point cell = scene.engine->getTilePosition({ROW_X, ROW_Z - 4 + dz});
        // Tile positions are relative to the world view, so its offset is added to get the stage
        // point; centring the row used the same relation.
        pointer.pointerMove(0, {cell.x + wv.x(), cell.y + wv.y()});
        scene.stage.advanceFrame(1.0 / 60, &backend);
        calls += backend.drawCalls();
        ++frames;
        ++frame;
    }
    state.counters["objects"] = static_cast<double>(scene.objectCount);
    state.counters["ghosts"] = static_cast<double>(controller->tilesToPlaceViews().size());
    // The total is divided by the frames here, so the counter shows the mean per frame: 300 calls
    // over 4 frames reads 75.
    state.counters["drawCalls"] =
        benchmark::Counter(static_cast<double>(calls) / static_cast<double>(frames));
}
BENCHMARK(BM_TownHudRowDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

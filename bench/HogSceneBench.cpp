// The hidden-object scene of the largest sample scene: building its view (layers and pieces, on
// the stage) and its model from the compiled files, and the hit test of one tap (a hit on the
// upper object, and a miss that tests every enabled object).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "com/tarnwick/hog/StageHOGView.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/hog/QLMHiddenObjectScene.h"
#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Texture.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/io/ImageCodec.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What both benchmarks share. The bitmap is kept beside the atlas made from it because the view
// takes both; the animation atlas is kept without its bitmap.
struct SceneFiles {
    std::shared_ptr<rt::TextureAtlas> atlas, animation;
    std::shared_ptr<const rt::Bitmap> pixels;
    std::string items;
};

// Reads and decodes on the first call only, and the files then live as long as the process.
// Callers fetch them before their loops, so decoding is not timed and the reference stays valid.
const SceneFiles& rabbitHole() {
    static SceneFiles files = [] {
        fs::path root = fs::path(QLM_BINARY_DIR) / "content";
        auto map = nlohmann::json::parse(readFile(root / "asset_map.json"));
        auto file = [&](const std::string& logical) {
            return readFile(root / map.at(logical).get<std::string>());
        };
        // Pass a pointer in keep to hold on to the decoded pixels as well. With null, this
        // function gives up its own hold on the bitmap when it returns.
        auto atlas = [&](const std::string& base, std::shared_ptr<const rt::Bitmap>* keep) {
            std::string png = file(base + ".png");
            auto bitmap = std::make_shared<rt::Bitmap>(
                rt::ImageCodec::decode({reinterpret_cast<const uint8_t*>(png.data()), png.size()}));
            if (keep) *keep = bitmap;
            return std::make_shared<rt::TextureAtlas>(rt::Texture::fromBitmap(*bitmap), file(base + ".xml"));
        };
        SceneFiles f;
        f.atlas = atlas("art/hog/scenes/chapter1/RabbitHole", &f.pixels);
        f.animation = atlas("art/hog/scenes/chapter1/RabbitHole_anim", nullptr);
        f.items = file("xml/hog/scenes/chapter1/RabbitHole_items.xml");
        pugi::xml_document strings;
        strings.load_string(file("xml/en-us/strings.xml").c_str());
        tarnwick::utils::Localization::instance().loadXML(strings);
        return f;
    }();
    return files;
}

// Only the id and the number of objects to find are set; the other fields keep their defaults.
qlm::data::Scene record() {
    qlm::data::Scene s;
    s.internalID = "scnrabbithole";
    s.findCount = 12;
    return s;
}

void BM_BuildViewAndModel(benchmark::State& state) {
    const auto& files = rabbitHole();
    pugi::xml_document items;
    // Parsed once, ahead of the loop, so a pass builds the model from a ready document and XML
    // parsing is left out of the time.
    items.load_string(files.items.c_str());
    for (auto _ : state) {
        // A new stage for each pass, so the view is always added to an empty one.
        rt::Stage stage(1024, 640);
        tarnwick::hog::StageHOGView view(files.atlas, files.animation, files.pixels);
        stage.addChild(view.asset());
        qlm::hog::QLMHiddenObjectScene scene(record(), items.document_element(), &view);
        benchmark::DoNotOptimize(scene.allObjects().size());
        // The scene was given the view's address, so it is disposed of while the view is still
        // whole.
        scene.dispose();
        view.dispose();
    }
}
BENCHMARK(BM_BuildViewAndModel)->Unit(benchmark::kMillisecond);

void BM_HitTestOfOneTap(benchmark::State& state) {
    const auto& files = rabbitHole();
    rt::Stage stage(1024, 640);
    tarnwick::hog::StageHOGView view(files.atlas, files.animation, files.pixels);
    stage.addChild(view.asset());
    // Every object is enabled, so the miss has to go past all of them and shows the longest
    // search.
    for (const auto& name : view.objectNames()) view.showHiddenObject(name, true);
    // A hit: an opaque pixel of the uppermost object; a miss: the background's top-left corner.
    const auto& top = view.getHiddenObjectViewByName(view.objectNames().back())->texture();
    // The texture's frame offset is negated to find where its trimmed region starts, and half the
    // region's size is added. A frame x of -200 with a region 40 wide gives 200 + 20 = 220.
    rt::Point hit{-top->frame()->x + top->region().width / 2, -top->frame()->y + top->region().height / 2};
    rt::Point miss{1, 1};
    rt::Point at = state.range(0) ? hit : miss;
    // Handing the result to DoNotOptimize keeps the compiler from dropping a call whose answer is
    // not used.
    for (auto _ : state) benchmark::DoNotOptimize(view.hitTestPicture(at));
    state.SetLabel(state.range(0) ? "hit on the upper object" : "miss past every enabled object");
}
// Registers two runs: argument 1 takes the hit and argument 0 the miss.
BENCHMARK(BM_HitTestOfOneTap)->Arg(1)->Arg(0)->Unit(benchmark::kNanosecond);

}  // namespace

// One play of the sample scene, headless: the view and the model built from the files the asset
// loader downloaded from quillmere-server, the game's find mode on a display that lands each find a
// few frames later, taps through the runtime's touch driver at each listed object's own opaque
// pixels; and the misclick feedback with the scene group's particles, sprite and sounds.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/hog/HiddenObjectEvent.h"
#include "com/tarnwick/hog/HiddenObjectGameEvent.h"
#include "com/tarnwick/hog/StageHOGView.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/hog/QLMFindMode.h"
#include "qlm/hog/QLMHiddenObjectGame.h"
#include "runtime/display/Image.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Texture.h"
#include "support/CompiledContent.h"
#include "support/HogFakes.h"
#include "support/ModelFixture.h"
#include "support/SceneContent.h"
#include "support/TouchDriver.h"

namespace qlm::hog {
namespace {

using tarnwick::hog::HiddenObjectGameEvent;
using tarnwick::hog::StageHOGView;

// Members are built in SetUp in order of dependence: content, stage, view, scene, mode, game. The
// scene and the game receive plain pointers to the view and the display, so both of those must
// live as long as the game does.
class ScenePlayEndToEnd : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        login(fixturePlayer());
        pugi::xml_document strings;
        strings.load_string(qlmtest::compiledFile("xml/en-us/strings.xml").c_str());
        tarnwick::utils::Localization::instance().loadXML(strings);
        served = std::make_unique<qlmtest::ServedContent>();
        // A failed assertion here leaves SetUp early and the test body is not run, but TearDown
        // still is. It copes with a half-built fixture because resetting an empty pointer does
        // nothing.
        ASSERT_TRUE(served->error().empty()) << served->error();
        ASSERT_TRUE(served->load(qlmtest::sceneAssetIds("SCNRABBITHOLE_SCENE"))) << served->error();
        ASSERT_TRUE(served->loadGroup("hog")) << served->error();
        files = qlmtest::sceneFromLoader("SCNRABBITHOLE_SCENE");
        ASSERT_TRUE(files.error.empty()) << files.error;

        stage = std::make_unique<rt::Stage>(1024, 640);
        tarnwick::ui::StageContext::setStage(stage.get());
        // The driver's frame step of 0.1 s matches the 100 ms that run gives the play's timers,
        // which keeps the two clocks together.
        driver = std::make_unique<rt::test::TouchDriver>(*stage, nullptr, 0.1);
        view = std::make_unique<StageHOGView>(files.atlas, files.animationAtlas, files.pixels);
        stage->addChild(view->asset());

        const data::Scene* record = data::SceneLibrary::instance().getSceneByName("scnrabbithole");
        ASSERT_TRUE(record);
        items.load_string(files.items.c_str());
        // The fixed seed makes the same objects come up on every run.
        auto scene = std::make_unique<QLMHiddenObjectScene>(*record, items.document_element(), view.get(),
                                                            tarnwick::hog::seededRandomSource(2024));
        auto mode = std::make_unique<QLMFindMode>(std::move(scene), record->findCount, &display, &ticker);
        game = std::make_unique<QLMHiddenObjectGame>(std::move(mode), &display);
        // The listener is attached before the game starts, so a completion cannot be missed. Each
        // one is kept as mode and scene name, for example "FIND scnrabbithole".
        sub = game->addEventListener(HiddenObjectGameEvent::GAME_COMPLETE, [this](rt::Event& e) {
            auto& g = static_cast<HiddenObjectGameEvent&>(e);
            completions.push_back(g.gameMode().value_or("?") + " " + g.sceneName());
        });
        game->start();
    }
    // The order matters: the subscription goes first, then the game, then the view it points to.
    // The stage context is cleared before the stage is destroyed, so it is never left with a
    // dangling pointer.
    void TearDown() override {
        sub = {};
        game.reset();
        view.reset();
        tarnwick::ui::StageContext::setStage(nullptr);
        driver.reset();
        stage.reset();
        served.reset();
        ModelFixture::TearDown();
    }
    // A stage point over an opaque pixel of the object's own image that the hit test gives to it.
    std::optional<rt::Point> tapPointOf(const std::string& name) const {
        const auto& t = view->getHiddenObjectViewByName(name)->texture();
        rt::Rect r = t->region();
        for (int y = 0; y < static_cast<int>(r.height); ++y)
            for (int x = 0; x < static_cast<int>(r.width); ++x) {
                // The region is the object's rectangle inside the atlas, so its corner is added to
                // reach the right pixel. Clear pixels are passed over.
                if (files.pixels->getAlpha(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y) == 0)
                    continue;
                // The atlas image is trimmed, and subtracting the frame's offset puts the pixel
                // back at its place in the full picture. With a frame x of -100, column 3 becomes
                // 103.5, the half aiming at the pixel's centre.
                rt::Point p{x - t->frame()->x + 0.5f, y - t->frame()->y + 0.5f};
                // Another object may lie over this pixel, so the point counts only if the hit test
                // names the object asked for.
                if (view->hitTestPicture(p) == name) return view->container()->localToGlobal(p);
            }
        return std::nullopt;
    }
    // Frames of 0.1 s on the stage and on the play's timers.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ticker.advance(100);
            driver->frame();
        }
    }

    std::unique_ptr<qlmtest::ServedContent> served;
    qlmtest::LoadedScene files;
    pugi::xml_document items;
    std::unique_ptr<rt::Stage> stage;
    std::unique_ptr<rt::test::TouchDriver> driver;
    std::unique_ptr<StageHOGView> view;
    qlmtest::FakeObjectDisplay display;
    std::unique_ptr<QLMHiddenObjectGame> game;
    rt::Subscription sub;
    std::vector<std::string> completions;
};

TEST_F(ScenePlayEndToEnd, TappingEachListedObjectEndsTheScene) {
    EXPECT_EQ(display.calls.front(), "init 6 6");
    int taps = 0;
    // A tap that missed would leave its object listed and be tried again. The cap of 80 stops that
    // from running forever, and the exact count at the end exposes any extra tap.
    while (completions.empty() && taps < 80) {
        auto active = game->gameMode()->scene()->activeObjects();
        ASSERT_FALSE(active.empty()) << "nothing listed after " << taps << " finds";
        EXPECT_EQ(active.front()->difficulty(), 1) << "a new player is offered the easiest objects";
        auto at = tapPointOf(active.front()->textureName());
        ASSERT_TRUE(at) << active.front()->textureName() << " has no pixel of its own to tap";
        driver->tap(*at);
        ++taps;
        // Half a second passes with the find still on its way before the display lands it, so the
        // next listing is read only after the landing.
        run(5);
        display.landAll();
    }
    EXPECT_EQ(completions, (std::vector<std::string>{"FIND scnrabbithole"}));
    EXPECT_EQ(taps, 12);
}

// The player taps an object where it is seen to be: the glasses between their lenses, the middle
// of their picture, which the art leaves clear, find them.
TEST_F(ScenePlayEndToEnd, TheGlassesAreFoundByATapBetweenTheirLenses) {
    auto glasses = view->getHiddenObjectViewByName("ho_glasses");
    ASSERT_NE(glasses, nullptr) << "fixture: the scene shows no glasses";
    // The draw need not have listed the glasses, so they are shown by hand.
    view->showHiddenObject("ho_glasses", true);
    const auto& t = glasses->texture();
    rt::Rect r = t->region();
    // Half the trimmed size gives the middle of the art, and the frame offset moves it into
    // picture coordinates: a region 80 wide with a frame x of -200 gives x = 240.
    rt::Point middle{r.width / 2 - t->frame()->x, r.height / 2 - t->frame()->y};
    std::vector<std::string> found;
    int misclicks = 0;
    auto hit = view->addEventListener(tarnwick::hog::HiddenObjectEvent::OBJECT_FOUND, [&](rt::Event& e) {
        const auto& data = std::any_cast<const tarnwick::core::Props&>(e.data());
        found.push_back(std::get<std::string>(data.at("objectName").base()));
    });
    auto miss = view->addEventListener(HiddenObjectGameEvent::MISCLICK, [&](rt::Event&) { ++misclicks; });
    driver->tap(view->container()->localToGlobal(middle));
    EXPECT_EQ(found, std::vector<std::string>{"ho_glasses"});
    EXPECT_EQ(misclicks, 0);
}

TEST_F(ScenePlayEndToEnd, MisclickFeedbackPlaysAndClearsItselfWithinSevenQuarterSeconds) {
    int before = view->container()->numChildren();
    // The trace is emptied so that a missing sound reported below can only come from this tap.
    clearTrace();
    driver->tap({2, 2});
    EXPECT_EQ(view->container()->numChildren(), before + 3) << "dust, snow and the sprite";
    for (const auto& line : traced()) EXPECT_EQ(line.find("Sound not loaded"), std::string::npos) << line;
    run(15);  // with the tap's own frame, 1.6 s
    EXPECT_GT(view->container()->numChildren(), before) << "the snow still shows";
    // Two more frames bring the total to 1.8 s, just past the 1.75 s allowed, and the child count
    // must be back where it began.
    run(2);
    EXPECT_EQ(view->container()->numChildren(), before);
}

}  // namespace
}  // namespace qlm::hog

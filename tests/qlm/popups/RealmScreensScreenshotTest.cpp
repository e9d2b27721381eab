// Draws the realms map, the scene entry and results screens and the level-up popup on the
// compiled sample content with the headless renderer and writes them as PNG files into the build
// folder's "screenshots", for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "qlm/data/SceneLibrary.h"
#include "qlm/hog/HOGEntryScreen.h"
#include "qlm/hog/HOGResultsScreen.h"
#include "qlm/popups/LevelUpPopup.h"
#include "qlm/popups/RealmsMapPopup.h"
#include "qlm/popups/components/MapContent.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/io/ImageCodec.h"
#include "runtime/render/SdlRenderBackend.h"
#include "support/ScreenFixture.h"

namespace fs = std::filesystem;

using qlm::popups::events::SceneSelectEvent;
using qlm::ui::QLMPopupManager;

namespace {

// Keeps the map's request until deliver() is called, so the test decides when the pictures come
// and no loading runs in the background.
class AtOnceThumbnails : public qlm::popups::components::ThumbnailSource {
public:
    explicit AtOnceThumbnails(std::shared_ptr<rt::TextureAtlas> atlas) : _atlas(std::move(atlas)) {}
    // There is room for one callback: a second request takes the place of the first.
    void request(Arrived arrived) override { _arrived = std::move(arrived); }
    void release() override { _arrived = nullptr; }
    void deliver() {
        // The callback moves into a local before the call, so it stays alive even if the map calls
        // release() or request() from inside it. After a release() there is nothing to call and
        // deliver() does nothing.
        if (auto a = std::move(_arrived)) a(_atlas);
    }

private:
    std::shared_ptr<rt::TextureAtlas> _atlas;
    Arrived _arrived;
};

// Adds a headless renderer and a PNG writer to the screen fixture. The same contentMissing flag
// guards the making of the backend and the release of its painter, so the two stay paired.
class RealmScreensScreenshot : public qlmtest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (contentMissing) return;
        backend = rt::SdlRenderBackend::headless();
    }
    void TearDown() override {
        // The factory is static, while the test's lambda captures locals of the test body by
        // reference. Those are gone by now, so the factory must be cleared before another map is
        // built.
        qlm::popups::components::MapContent::setThumbnailSourceFactory(nullptr);
        if (!contentMissing) stage.releasePainter();
        ScreenFixture::TearDown();
    }
    // Renders the stage as it stands, without advancing time, so the caller has to run the screen
    // to the wanted moment first.
    fs::path shoot(const std::string& name) {
        stage.render(*backend);
        rt::Bitmap pixels = backend->readPixels();
        fs::path dir = fs::path(QLM_BINARY_DIR) / "screenshots";
        fs::create_directories(dir);
        fs::path file = dir / (name + ".png");
        auto png = rt::ImageCodec::encodePng(pixels);
        // The stream is a temporary and closes at the end of this statement. The file is thus
        // complete when the caller asks for its size.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
        return file;
    }
    void closeCurrent() {
        // The cast gives null when no popup is open or the current one is of another type; then
        // only time passes.
        if (auto current =
                std::dynamic_pointer_cast<qlm::ui::QLMPopup>(QLMPopupManager::instance().currentPopup()))
            current->close();
        run(1000);
    }
    std::unique_ptr<rt::SdlRenderBackend> backend;
};

}  // namespace

TEST_F(RealmScreensScreenshot, MapEntryResultsAndLevelUp) {
    auto atlas = thumbnailAtlas();
    // Set by the factory when the map asks for its thumbnails. The map's side owns the object, so
    // this pointer is good only as long as that map keeps it.
    AtOnceThumbnails* source = nullptr;
    qlm::popups::components::MapContent::setThumbnailSourceFactory([&] {
        auto s = std::make_unique<AtOnceThumbnails>(atlas);
        source = s.get();
        return s;
    });
    // Set before the map is built, so that its scene buttons come up with this appeal.
    qlm::model::UserManager::instance().user()->maxAppeal = 500;
    auto map = std::make_shared<qlm::popups::RealmsMapPopup>();
    QLMPopupManager::instance().showPopup(map);
    run(600);
    ASSERT_NE(source, nullptr);
    source->deliver();
    run(600);
    // The size is a rough check that a picture was written at all; how it looks is left to the
    // person viewing it.
    EXPECT_GT(fs::file_size(shoot("realms_map")), 1000u);
    closeCurrent();

    auto scene = *qlm::data::SceneLibrary::instance().getSceneById("scnrabbithole");
    SceneSelectEvent select(SceneSelectEvent::SELECT_SCENE, scene, "FIND");
    auto entry = std::make_shared<qlm::hog::HOGEntryScreen>(select);
    entry->setFullscreen();
    QLMPopupManager::instance().showPopup(entry);
    run(600);
    EXPECT_GT(fs::file_size(shoot("scene_entry")), 1000u);
    closeCurrent();

    // The figures agree with one another: the last is the first plus the fourth, 12345 + 2000 =
    // 14345.
    auto results = std::make_shared<qlm::hog::HOGResultsScreen>(
        select, qlm::hog::HOGResultsScreen::Play{12345, 300, 150, 2000, 0, 14345}, nullptr, nullptr);
    results->setFullscreen();
    QLMPopupManager::instance().showPopup(results);
    run(2000);
    EXPECT_GT(fs::file_size(shoot("results_banner")), 1000u);
    // The same screen is shot twice, first at 2000 and again 12000 later, to catch an early and a
    // late state of its reveal.
    run(12000);
    EXPECT_GT(fs::file_size(shoot("results_revealed")), 1000u);
    closeCurrent();

    auto levelUp = std::make_shared<qlm::popups::LevelUpPopup>(4);
    QLMPopupManager::instance().showPopup(levelUp);
    run(4500);
    EXPECT_GT(fs::file_size(shoot("level_up")), 1000u);
    closeCurrent();
}

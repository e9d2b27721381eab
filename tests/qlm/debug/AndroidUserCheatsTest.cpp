// The mobile cheats: the console button on the native overlay and the four device commands.
#include <gtest/gtest.h>

#include "com/tarnwick/debug/Console.h"
#include "com/tarnwick/loading/ICacheManager.h"
#include "qlm/debug/AndroidUserCheats.h"
#include "qlm/debug/CheatButton.h"
#include "qlm/model/UserManager.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/io/LocalStorage.h"
#include "support/ModelFixture.h"
#include "support/TempFolder.h"
#include "support/TouchDriver.h"

namespace qlm::debug {
namespace {

using tarnwick::debug::Console;

// Counts the clears, which is all the tests look at; its lookups report that nothing is cached.
class CountingCache : public tarnwick::loading::ICacheManager {
public:
    std::optional<std::string> checkForLocal(const std::string&) override { return std::nullopt; }
    void cacheLocal(const tarnwick::loading::CacheContent&, const std::string&) override {}
    void deleteLocal(const std::string&) override {}
    void clearCache() override { ++clears; }
    int clears = 0;
};

// Supplies the device parts the cheats work on: a stage with a touch driver, storage in a
// temporary folder, the counting cache, and callbacks that only count.
class AndroidUserCheatsTest : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        startLink();
        login(fixturePlayer());
        Console::instance().init();
        Console::instance().setEnabled(true);
        storage = std::make_unique<rt::LocalStorage>(dir.path() / "storage.json");
    }
    void TearDown() override {
        // The cheats point at members of this fixture and use the player model, so they go before
        // the base class takes the model down.
        cheats.reset();
        ModelFixture::TearDown();
    }
    // Hands out raw pointers to fixture members and callbacks that capture the fixture, so cheats
    // built from it must not outlive the test.
    AndroidUserCheats::Device device() {
        AndroidUserCheats::Device d;
        d.stage = &stage;
        d.storage = storage.get();
        d.cache = &cache;
        d.reload = [this] { ++reloads; };
        d.playVideo = [this] { ++videos; };
        return d;
    }
    void make(AndroidUserCheats::Device d) {
        // Destroys the old set before the new one is built, so two sets never exist at once on the
        // same overlay and console.
        cheats.reset();
        cheats = std::make_unique<AndroidUserCheats>(model::UserManager::instance(), UserCheats::Neighbours{},
                                                     std::move(d));
    }

    qlmtest::TempFolder dir;
    rt::Stage stage{1024, 768};
    rt::test::TouchDriver touch{stage};
    std::unique_ptr<rt::LocalStorage> storage;
    CountingCache cache;
    int reloads = 0, videos = 0;
    // Declared last so that it is destroyed before the stage, storage and cache it points to.
    std::unique_ptr<AndroidUserCheats> cheats;
};

TEST_F(AndroidUserCheatsTest, TheButtonSitsBottomRightOnTheOverlayAndTogglesTheConsole) {
    make(device());
    ASSERT_NE(cheats->button(), nullptr);
    auto& face = *cheats->button()->asset();
    EXPECT_EQ(face.parent(), &stage.nativeOverlay());
    // Measured in the overlay's coordinates: a box of 120 by 40 in the corner of a 1024 by 768
    // stage starts at 904, 728.
    rt::Rect r = face.getBounds(&stage.nativeOverlay());
    EXPECT_FLOAT_EQ(r.x, 1024 - 120);
    EXPECT_FLOAT_EQ(r.y, 768 - 40);
    EXPECT_FLOAT_EQ(r.width, 120);
    EXPECT_FLOAT_EQ(r.height, 40);
    auto* label = dynamic_cast<rt::TextField*>(cheats->button()->child("label").get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "CHEAT");
    EXPECT_EQ(label->format().font, "PT Serif");
    EXPECT_EQ(label->format().size, 25);
    EXPECT_TRUE(label->format().bold);

    // Aims at the middle of the button, half its width and height in from the corner. A first tap
    // opens the console and a second closes it.
    touch.tap({1024 - 60, 768 - 20});
    EXPECT_TRUE(Console::instance().active());
    touch.tap({1024 - 60, 768 - 20});
    EXPECT_FALSE(Console::instance().active());
    touch.tap({500, 300});
    EXPECT_FALSE(Console::instance().active()) << "a touch elsewhere is not the button's";

    stage.setStageSize(800, 600);
    // The new position is checked after one frame has run; the button then starts at 800 - 120 =
    // 680.
    touch.frame();
    EXPECT_FLOAT_EQ(face.getBounds(&stage.nativeOverlay()).x, 800 - 120);

    // A second set of cheats takes the first one's button away.
    make(device());
    EXPECT_EQ(stage.nativeOverlay().numChildren(), 1);
    cheats.reset();
    // Destroying the cheats takes the button off the overlay as well.
    EXPECT_EQ(stage.nativeOverlay().numChildren(), 0);
}

TEST_F(AndroidUserCheatsTest, DeviceCommandsActOnStorageCacheAndRoot) {
    // Two keys are stored and written to disk first, so the test can tell removing signedIn from
    // wiping the whole group.
    storage->set("quillmereState", "signedIn", "noFacebook");
    storage->set("quillmereState", "guid", "KEEP");
    ASSERT_TRUE(storage->flush());
    make(device());
    Console::instance().runLine("clearAutoLogin");
    // Opened on the same file, this second storage sees only what was written to disk, not what
    // the first one holds in memory.
    rt::LocalStorage reread(dir.path() / "storage.json");
    EXPECT_FALSE(reread.get("quillmereState", "signedIn")) << "removed and saved at once";
    EXPECT_TRUE(reread.get("quillmereState", "guid"));
    Console::instance().runLine("clearCache");
    EXPECT_EQ(cache.clears, 1);
    Console::instance().runLine("reload");
    EXPECT_EQ(reloads, 1);
    // The callback takes no argument; the 2 on the line does not keep the command from running.
    Console::instance().runLine("playVideo 2");
    EXPECT_EQ(videos, 1);
    EXPECT_TRUE(remote.sent.empty());
}

TEST_F(AndroidUserCheatsTest, WithoutAStageNoButtonAndEveryCommandRegistered) {
    AndroidUserCheats::Device d = device();
    // Everything else on the device stays set, so the missing button is due to the stage alone.
    d.stage = nullptr;
    make(std::move(d));
    EXPECT_EQ(cheats->button(), nullptr);
    EXPECT_EQ(stage.nativeOverlay().numChildren(), 0);
    for (const auto& name : AndroidUserCheats::commandNames()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Console::instance().hasCommand(name));
    }
    // Pins the size of the list, so adding or dropping a command means changing this number too.
    EXPECT_EQ(AndroidUserCheats::commandNames().size(), 33u);
}

}  // namespace
}  // namespace qlm::debug

/*
 * Checks how a town object's picture takes the place of a placeholder quad in a popup. The fixture
 * serves small made-up art and three catalogue objects; a test then installs the town factory with
 * startTown, puts a placeholder on the screen and wraps it in a QLMIsoTileIcon. From there the
 * tests read the view's scale, position and child index, and follow it through rescaling,
 * recentring and disposal. The factory has to be set before the icon is made, or the icon gets no
 * picture.
 */
#include "qlm/iso/QLMIsoTileIcon.h"

#include <gtest/gtest.h>

#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoViewFixture.h"
#include "qlm/data/TownObjectInfo.h"
#include "qlm/iso/QLMIsoTileFactory.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/popups/components/TownObjectIcon.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"

namespace qlm::iso {
namespace {

using tarnwick::iso::IsoEngine;

class QLMIsoTileIconTest : public qlmtest::iso::IsoViewFixture {
protected:
    void SetUp() override {
        IsoViewFixture::SetUp();
        // The cottage is wider than tall and the statue far taller than wide, so they exercise the
        // width side and the height side of the fit. The lane's three frames give its view a movie
        // that can be stopped.
        qlmtest::iso::AtlasBuilder art;
        art.add("cottage0001", 120, 90).add("statue0001", 20, 80);
        art.frames("lane", 3, 100, 50);
        serve("art", art.build());
        qlmtest::iso::addObject("cottage", 2, 2, {"decoration"});
        qlmtest::iso::addObject("statue", 1, 1, {"decoration"});
        qlmtest::iso::addObject("lane", 1, 1, {"path"});
        screen = std::make_shared<rt::Sprite>();
        stage.addChild(screen);
    }
    void TearDown() override {
        // The maker is static and installStandIns fills it, so it is emptied to keep it from
        // reaching the next test.
        popups::components::TownObjectIcon::maker() = nullptr;
        IsoViewFixture::TearDown();
    }
    static void startTown() {
        IsoEngine::setTileFactory(
            std::make_shared<MobileQLMIsoTileFactory>(std::make_shared<tarnwick::iso::IsoTileFactory>()));
    }
    // A placeholder of the given size at (x, y) between two siblings of the screen.
    std::shared_ptr<rt::Quad> placeholder(float w, float h, float x, float y) {
        // On an empty screen the siblings put the placeholder at index 1 of 0 to 2, so a view
        // placed directly above it differs from one added at the end.
        screen->addChild(std::make_shared<rt::Quad>(10, 10, 0));
        auto p = std::make_shared<rt::Quad>(w, h, 0xFF0000);
        p->setPosition(x, y);
        screen->addChild(p);
        screen->addChild(std::make_shared<rt::Quad>(10, 10, 0));
        return p;
    }
    std::shared_ptr<rt::Sprite> screen;
};

TEST_F(QLMIsoTileIconTest, NoPictureBeforeTheTownFactoryOrForAnUnknownObject) {
    auto p = placeholder(100, 100, 0, 0);
    EXPECT_FALSE(QLMIsoTileIcon(p, "cottage").isoAsset()) << "no engine yet";
    IsoEngine::setTileFactory(std::make_shared<tarnwick::iso::IsoTileFactory>());
    EXPECT_FALSE(QLMIsoTileIcon(p, "cottage").isoAsset()) << "the plain engine makes no town objects";
    startTown();
    QLMIsoTileIcon unknown(p, "nowhere");
    EXPECT_FALSE(unknown.isoAsset());
    EXPECT_TRUE(p->visible()) << "nothing drawn, nothing hidden";
    unknown.fixScaling();
    unknown.reCenterAsset();
    EXPECT_EQ(screen->numChildren(), 3);
}

TEST_F(QLMIsoTileIconTest, TheViewFitsThePlaceholderWidthAndStandsAboveIt) {
    startTown();
    struct Case {
        const char* name;
        const char* id;
        float w, h, screenScale;
    } cases[] = {
        {"wide object, small frame", "cottage", 60, 60, 1},
        {"tall object: its height decides", "statue", 100, 100, 1},
        {"frame on a scaled screen", "cottage", 90, 50, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->removeChildren(0, -1, true);
        screen->setScale(c.screenScale);
        auto p = placeholder(c.w, c.h, 30, 40);
        auto bare = QLMIsoTileIcon::makeIconView(c.id);
        ASSERT_TRUE(bare);
        // Width and twice the drawn height compete, and the larger one is fitted to the frame's
        // width; the frame's height plays no part. Dividing by the screen's scale gives local
        // units: a frame 90 wide on a screen scaled by 2 leaves 45 to fill.
        float drawn = static_cast<float>(bare->getHeight());
        float fit = std::max(bare->width(), drawn * 2);
        float s = (c.w / c.screenScale) / fit;

        QLMIsoTileIcon icon(p, c.id);
        auto view = icon.isoAsset();
        ASSERT_TRUE(view);
        EXPECT_NEAR(view->scaleX(), s, 1e-4);
        EXPECT_NEAR(view->scaleY(), s, 1e-4);
        EXPECT_EQ(screen->getChildIndex(view.get()), screen->getChildIndex(p.get()) + 1);
        EXPECT_FALSE(p->visible());
        EXPECT_FLOAT_EQ(view->container()->x(), 0);
        EXPECT_FLOAT_EQ(view->container()->y(), 0);
        EXPECT_NEAR(view->x(), 30 + view->width() / 2, 1e-3);
        EXPECT_NEAR(view->y(), 40 + drawn, 1e-3);

        // The amount is added to the factor, not multiplied into it: 0.5 would become 0.7 rather
        // than 0.6.
        icon.addScale(0.2f);
        EXPECT_NEAR(view->scaleX(), s + 0.2f, 1e-4);
        icon.reCenterAsset();
        float tile = static_cast<float>(tarnwick::iso::IsoConfig::instance().tileHeight());
        EXPECT_NEAR(view->x(), 30 - view->width() / 2, 1e-3);
        EXPECT_NEAR(view->y(), 40 - view->height() / 2 + (drawn - tile) * view->scaleY() / 2, 1e-3);
    }
}

TEST_F(QLMIsoTileIconTest, FixScalingGrowsUntilOneAxisPassesOneAndAHalfPlaceholders) {
    startTown();
    auto p = placeholder(80, 80, 0, 0);
    QLMIsoTileIcon icon(p, "cottage", false);
    EXPECT_TRUE(p->visible()) << "kept when not asked to hide";
    icon.fixScaling();
    auto& v = *icon.isoAsset();
    EXPECT_TRUE(v.width() >= 1.5f * 80 || v.height() >= 1.5f * 80);
    // Growth goes in steps of 0.05 and ends once a side reaches 1.5 times 80, which is 120.
    // Undoing one step must leave both sides under 120, which shows that no step was taken too
    // many.
    float before = v.scaleX() - 0.05f;
    EXPECT_TRUE(v.width() * before / v.scaleX() < 120 && v.height() * before / v.scaleX() < 120)
        << "one step less would still be inside";
}

TEST_F(QLMIsoTileIconTest, PathsStandStillAndDisposeLeavesTheViewWithTheScreen) {
    startTown();
    auto p = placeholder(50, 50, 0, 0);
    auto icon = std::make_unique<QLMIsoTileIcon>(p, "lane");
    auto view = icon->isoAsset();
    ASSERT_TRUE(view);
    ASSERT_FALSE(view->movies().empty());
    EXPECT_FALSE(view->movies().front()->isPlaying());
    // Disposal takes the placeholder off its parent but leaves the view, so the screen's owner has
    // to remove that.
    icon->dispose();
    EXPECT_TRUE(icon->isDisposed());
    EXPECT_EQ(view->parent(), screen.get());
    EXPECT_EQ(p->parent(), nullptr);
}

TEST_F(QLMIsoTileIconTest, ThePopupsStandInsDrawThroughTheIcon) {
    QLMIsoTileIcon::installStandIns();
    auto p = placeholder(60, 60, 10, 10);
    EXPECT_FALSE(popups::components::TownObjectIcon::make("cottage", p, 0.2f)) << "no town yet";
    auto& hook = popups::ScreenNeighbours::instance().hooks.townObjectIcon;
    ASSERT_TRUE(hook);
    data::TownObjectInfo info;
    info.id = "cottage";
    EXPECT_FALSE(hook(info));

    startTown();
    auto drawn = popups::components::TownObjectIcon::make("cottage", p, 0.2f);
    ASSERT_TRUE(drawn);
    auto view = screen->getChildAt(screen->getChildIndex(p.get()) + 1);
    ASSERT_NE(dynamic_cast<tarnwick::iso::IsoTileView*>(view.get()), nullptr);
    EXPECT_FALSE(view->touchable());
    // A second placeholder of the same size yields the same base scale, so the two views differ by
    // just the 0.2 given to make.
    QLMIsoTileIcon plain(placeholder(60, 60, 10, 10), "cottage");
    EXPECT_NEAR(view->scaleX(), plain.isoAsset()->scaleX() + 0.2f, 1e-4);
    drawn->dispose();

    // This display has to be added to a parent by the caller, and disposing of its icon takes it
    // off again.
    auto icon = hook(info);
    ASSERT_TRUE(icon);
    auto shown = icon->display();
    ASSERT_TRUE(shown);
    screen->addChild(shown);
    icon->reloadTextures();
    icon->dispose();
    EXPECT_EQ(shown->parent(), nullptr);
}

}  // namespace
}  // namespace qlm::iso

/*
 * Exercises the display helpers on small trees and stages built in memory. Scales are multiplied
 * along the parent chain to get real sizes, colour filters are applied to single ARGB values, and
 * a nested tree is torn down and then inspected. The null cases are checked beside the normal
 * ones: a null object has scale 1, a null stage is not full screen, and a null movie is accepted.
 */
#include "com/tarnwick/utils/StageDisplayUtils.h"

#include <gtest/gtest.h>

#include "com/tarnwick/utils/DataUtils.h"
#include "com/tarnwick/utils/DisplayUtils.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/render/ColorMatrixFilter.h"
#include "support/FreshState.h"

namespace tarnwick::utils {
namespace {

class StageDisplayUtilsTest : public qlmtest::FreshState {};

TEST_F(StageDisplayUtilsTest, ScaleAndSizeAccumulateOverAncestors) {
    auto parent = std::make_shared<rt::Sprite>();
    auto child = std::make_shared<rt::Quad>(40, 10);
    parent->addChild(child);
    parent->setScaleX(0.5f);
    parent->setScaleY(3);
    child->setScaleX(2);
    // Horizontally 0.5 * 2 = 1 and vertically 3 * 1 = 3, so the 40 by 10 quad has a real size of
    // 40 by 30.
    EXPECT_DOUBLE_EQ(DataUtils::globalScaleX(child.get()), 1);
    EXPECT_DOUBLE_EQ(DataUtils::globalScaleY(child.get()), 3);
    EXPECT_DOUBLE_EQ(DataUtils::globalScaleX(nullptr), 1);
    rt::Point size = StageDisplayUtils::getRealSize(*child);
    EXPECT_FLOAT_EQ(size.x, 40);
    EXPECT_FLOAT_EQ(size.y, 30);
    child->setScaleX(0);
    EXPECT_FLOAT_EQ(StageDisplayUtils::getRealSize(*child).x, 0) << "a zero scale gives size 0, not NaN";
}

TEST_F(StageDisplayUtilsTest, FullScreenOnlyWithAStageInAFullScreenState) {
    rt::Stage stage(100, 100);
    EXPECT_FALSE(StageDisplayUtils::isFullScreen(nullptr));
    EXPECT_FALSE(StageDisplayUtils::isFullScreen(&stage));
    for (auto s : {rt::FullScreenState::FullScreen, rt::FullScreenState::FullScreenInteractive}) {
        stage.setFullScreenState(s);
        EXPECT_TRUE(StageDisplayUtils::isFullScreen(&stage));
    }
}

TEST_F(StageDisplayUtilsTest, BrightnessAddsOnTheByteScaleAndSepiaIsLogged) {
    // 15 is 0x0F, added to red, green and blue: 0x10 becomes 0x1F. Alpha stays 0x80.
    EXPECT_EQ(StageDisplayUtils::getBrightnessFilter(15)->transform(0x80102030), 0x801F2F3Fu);
    // Results stop at 0: red is 16 - 25, which gives 0, green is 32 - 25 = 7 and blue is 48 - 25 =
    // 23, or 0x17.
    EXPECT_EQ(DisplayUtils::getBrightnessFilter(-25)->transform(0xFF102030), 0xFF000717u);
    DisplayUtils::getSepiaFilter(0.1f);
    ASSERT_EQ(traced().size(), 1u);
    // rfind(..., 0) == 0 means "starts with", so the numbers after this prefix are left open.
    EXPECT_EQ(traced()[0].rfind("sepia filter: 0.493,0.869,0.289,0,0,0.449,", 0), 0u) << traced()[0];
}

TEST_F(StageDisplayUtilsTest, CleanMovieTearsTheTreeDown) {
    auto movie = std::make_shared<rt::Sprite>();
    auto a = std::make_shared<rt::Sprite>();
    auto a1 = std::make_shared<rt::Quad>(1, 1);
    auto b = std::make_shared<rt::Quad>(1, 1);
    movie->addChild(a);
    movie->addChild(b);
    a->addChild(a1);
    auto root = std::make_shared<rt::Sprite>();
    root->addChild(movie);
    // Held until the test ends, so the silence checked below cannot come from dropping these
    // handles early.
    std::vector<rt::Subscription> subs;
    int heard = 0;
    // Listeners sit on the top of the tree and on its deepest leaf, to show that the teardown
    // reaches both levels.
    for (rt::DisplayObject* o :
         {static_cast<rt::DisplayObject*>(movie.get()), static_cast<rt::DisplayObject*>(a1.get())}) {
        subs.push_back(o->addEventListener("ping", [&](rt::Event&) { ++heard; }));
    }
    // The local shared_ptrs keep the objects alive, so they can still be queried after the
    // teardown.
    DisplayUtils::recursiveCleanMovie(movie);
    movie->dispatchEventWith("ping");
    a1->dispatchEventWith("ping");
    EXPECT_EQ(heard, 0);
    for (auto* o : {static_cast<rt::DisplayObject*>(movie.get()), static_cast<rt::DisplayObject*>(a.get()),
                    static_cast<rt::DisplayObject*>(a1.get()), static_cast<rt::DisplayObject*>(b.get())}) {
        EXPECT_TRUE(o->isDisposed());
        // The movie itself is exempt from the parent check; the other three must have lost their
        // parent.
        EXPECT_EQ(o == movie.get() ? nullptr : o->parent(), nullptr);
    }
    EXPECT_NO_THROW(DisplayUtils::recursiveCleanMovie(nullptr));
}

}  // namespace
}  // namespace tarnwick::utils

/*
 * Checks how progress bars cut their fill image, move towards a target, report completion and
 * format their text. A fixture supplies a 200 x 20 fill on a stage and a hand-driven ticker.
 * Animated steps move on with that ticker, while fades move on with the stage's frames, so each
 * test advances the clock its case depends on.
 */
#include "com/tarnwick/ui/ProgressBar.h"

#include <gtest/gtest.h>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/ui/StageContext.h"
#include "runtime/render/RecordingBackend.h"
#include "support/FreshState.h"
#include "support/UiLibrary.h"

using tarnwick::ui::MinMaxProgressBar;
using tarnwick::ui::ProgressBar;

namespace {

class ProgressBarTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        tarnwick::ui::StageContext::setStage(&stage);
        ticker = std::make_shared<tarnwick::core::ManualFrameTicker>();
        // Has to be current before a test builds a bar, since the bars are not handed a ticker.
        tarnwick::core::FrameTicker::setCurrent(ticker);
        // The fill is the atlas's only texture, so its texture coordinates are the atlas's.
        lib = qlmtest::UiLibraryBuilder().texture("Fill", 200, 20).build();
        holder = std::make_shared<rt::Sprite>();
        stage.addChild(holder);
    }
    // The bar is a local of the test body and is gone by now, so the ticker can be taken away.
    void TearDown() override {
        tarnwick::core::FrameTicker::setCurrent(nullptr);
        FreshState::TearDown();
    }

    std::shared_ptr<rt::Image> fill() {
        auto image = lib->createImage("Fill");
        image->setName("fill");
        image->setPosition(50, 40);
        holder->addChild(image);
        return image;
    }
    // Counts into _completions, which is where tests read the number; the return value is 0
    // whatever happens. The subscription is kept in _subs so that it lasts for the whole test.
    int completions(rt::EventDispatcher& bar) {
        int* n = &_completions;
        _subs += bar.addEventListener(ProgressBar::COMPLETE, [n](rt::Event&) { ++*n; });
        return 0;
    }

    rt::RecordingBackend backend;  // outlives the stage's painter
    rt::Stage stage{800, 600};
    std::shared_ptr<tarnwick::core::ManualFrameTicker> ticker;
    std::shared_ptr<rt::anim::Library> lib;
    std::shared_ptr<rt::Sprite> holder;
    int _completions = 0;
    rt::SubscriptionBag _subs;
};

}  // namespace

TEST_F(ProgressBarTest, FillIsCutByTextureCoordinatesNotSqueezed) {
    ProgressBar bar(fill());
    bar.setProgress(0.3);
    stage.render(backend);
    auto quads = backend.quadsOf("fill");
    ASSERT_EQ(quads.size(), 1u);
    // Vertices 0 and 1 are the ends of one horizontal edge, and 3 lies on the right side like 1.
    // The cut moves position and u together, so the texture keeps its scale.
    const auto& v = quads[0].vertices;
    EXPECT_FLOAT_EQ(v[1].x - v[0].x, 60) << "30 % of the full 200";
    EXPECT_FLOAT_EQ(v[0].u, 0);
    EXPECT_FLOAT_EQ(v[1].u, 0.3f);
    EXPECT_FLOAT_EQ(v[3].u, 0.3f);
    EXPECT_FLOAT_EQ(v[0].x, 50) << "the left edge stays put";
}

TEST_F(ProgressBarTest, AnimatedStepTakesFortyTicksOfFiveMilliseconds) {
    ProgressBar bar(fill(), true, true);
    completions(bar);
    bar.setProgress(0.5);
    EXPECT_TRUE(bar.animating());
    // Half of the 200 ms step (40 x 5 ms) has passed, so half of the way to 0.5 is shown.
    ticker->advance(100);
    EXPECT_NEAR(bar.progress(), 0.25, 1e-9);
    EXPECT_EQ(bar.progressText()->text(), "25%");
    // A new target meanwhile takes over from the fraction shown.
    bar.setProgress(1);
    // The new step starts at 0.25 and takes its own 200 ms: 0.25 + 0.75 / 2 = 0.625. The step it
    // replaced reports no completion.
    ticker->advance(100);
    EXPECT_NEAR(bar.progress(), 0.625, 1e-9);
    EXPECT_EQ(_completions, 0);
    ticker->advance(100);
    EXPECT_DOUBLE_EQ(bar.progress(), 1);
    EXPECT_FLOAT_EQ(bar.image().quadWidth(), 200);
    EXPECT_EQ(_completions, 1);
    EXPECT_FALSE(bar.animating());
}

TEST_F(ProgressBarTest, RefusedFractionsCompleteAtOnceAndImmediateOrFadedOnesNever) {
    ProgressBar bar(fill(), false, true);
    completions(bar);
    // Zero is refused along with the values outside 0 to 1, and each refusal fires COMPLETE within
    // the call.
    for (double f : {1.2, -0.1, 0.0}) bar.setProgress(f);
    EXPECT_EQ(_completions, 3);
    EXPECT_FALSE(bar.animating());
    bar.setProgress(0.4, true);
    EXPECT_DOUBLE_EQ(bar.progress(), 0.4);
    // progress() gives the new value at once, but the fill keeps 0.4 x 200 = 80 until the first
    // second of frames has faded it out. The next second brings it back at 160.
    bar.setProgress(0.8, false, true);
    EXPECT_DOUBLE_EQ(bar.progress(), 0.8);
    EXPECT_FLOAT_EQ(bar.image().quadWidth(), 80) << "the fill changes only once the bar has faded out";
    for (int i = 0; i < 60; ++i) stage.advanceFrame(1.0 / 60, nullptr);
    EXPECT_FLOAT_EQ(bar.image().quadWidth(), 160);
    EXPECT_NEAR(bar.image().alpha(), 0, 1e-3);
    for (int i = 0; i < 60; ++i) stage.advanceFrame(1.0 / 60, nullptr);
    EXPECT_NEAR(bar.image().alpha(), 1, 1e-3);
    EXPECT_EQ(_completions, 3);
}

TEST_F(ProgressBarTest, MinMaxBarClampsAndShowsValueOverMaximum) {
    struct Case {
        double value;
        float width;
        const char* text;
    };
    // The value is clamped before both width and text are made from it. For 1250 the width is
    // (1250 - 1000) / 1000 x 200 = 50.
    for (const Case& c :
         {Case{2500, 200, "2,000/2,000"}, Case{500, 0, "1,000/2,000"}, Case{1250, 50, "1,250/2,000"}}) {
        SCOPED_TRACE(c.value);
        MinMaxProgressBar bar(fill(), 1000, 2000, true, false);
        bar.setProgress(c.value);
        EXPECT_FLOAT_EQ(bar.image().quadWidth(), c.width);
        EXPECT_EQ(bar.progressText()->text(), c.text);
        bar.dispose();
    }
    // Minimum and maximum are equal, so the range is 0 and there is no fraction to compute; the
    // fill has to stay empty.
    MinMaxProgressBar empty(fill(), 5, 5, true, false);
    empty.setProgress(5);
    EXPECT_FLOAT_EQ(empty.image().quadWidth(), 0);
}

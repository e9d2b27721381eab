/*
 * Checks a row of five crowns that fill up as a score passes the levels of a scene. The score is
 * turned into one fraction per crown, and an animated change then fills the crowns one after
 * another, driven by a frame ticker that the test advances by hand. Sounds are observed through
 * the trace and the end of the fill through an event. The remaining tests move and scale the row
 * and read the positions of the crowns' movies.
 */
#include "qlm/ui/Crowns.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/ui/StageContext.h"
#include "support/FreshState.h"
#include "support/UiLibrary.h"

using qlm::ui::Crowns;
using qlm::ui::CrownScene;

namespace {

class CrownsTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        tarnwick::ui::StageContext::setStage(&stage);
        ticker = std::make_shared<tarnwick::core::ManualFrameTicker>();
        // Replaces the current ticker before any Crowns object is built, so animations advance
        // only when a test calls advance().
        tarnwick::core::FrameTicker::setCurrent(ticker);
        lib = qlmtest::UiLibraryBuilder()
                  .texture("Fill", 40, 40)
                  .texture("Shine", 40, 40)
                  .movie("Crown", {{"CrownFilled", "Fill"}, {"CrownFilledGlow", "Shine"}})
                  .movie("Row", {{"Crown1", "Crown", 0},
                                 {"Crown2", "Crown", 50},
                                 {"Crown3", "Crown", 100},
                                 {"Crown4", "Crown", 150},
                                 {"Crown5", "Crown", 200}})
                  .build();
        row = qlmtest::movieOf(lib, "Row");
        stage.addChild(row);
    }
    void TearDown() override {
        // The current ticker is shared state, so it is cleared before the next test sets up its
        // own.
        tarnwick::core::FrameTicker::setCurrent(nullptr);
        FreshState::TearDown();
    }
    // No sound is loaded in these tests, so each attempt to play one leaves this warning. The
    // whole line must match, so the count covers exactly the given key.
    int played(const std::string& key) const {
        std::string line = "[SoundManager : Warning] Sound not loaded: " + key;
        return static_cast<int>(std::count(traced().begin(), traced().end(), line));
    }

    rt::Stage stage{800, 600};
    std::shared_ptr<tarnwick::core::ManualFrameTicker> ticker;
    std::shared_ptr<rt::anim::Library> lib;
    std::shared_ptr<rt::anim::Movie> row;
    // Each level is the total at which that crown is full. A crown starts to fill at the level
    // before it, the first one at zero.
    const CrownScene scene{"scene_7", {5000, 20000, 80000, 150000, 300000}};
};

}  // namespace

TEST_F(CrownsTest, FractionsFillTheCrownsInOrder) {
    struct Case {
        long total;
        std::array<double, 5> expected;
    };
    // For 50000 the first two levels are passed and the third crown has (50000 - 20000) / (80000 -
    // 20000) = 0.5. A total equal to a level fills that crown and leaves the next empty, and a
    // total beyond the last level stays at five full crowns.
    const Case cases[] = {
        {50000, {1, 1, 0.5, 0, 0}}, {20000, {1, 1, 0, 0, 0}},  {0, {0, 0, 0, 0, 0}},
        {400000, {1, 1, 1, 1, 1}},  {2500, {0.5, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        auto f = Crowns::fractions(c.total, scene.levels);
        for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(f[i], c.expected[i]) << "crown " << i + 1;
    }
}

TEST_F(CrownsTest, AnimatedFillPlaysTheSoundOnlyForNewlyFullCrowns) {
    Crowns crowns(row, scene, 50000, false, true);
    // The index counts from 0, so this is the second crown, full at 50000, while glow(2) belongs
    // to the third, which is half full.
    EXPECT_TRUE(crowns.glow(1).visible());
    EXPECT_FALSE(crowns.glow(2).visible());
    int done = 0;
    auto sub = crowns.addEventListener(Crowns::ANIMATIONS_COMPLETE, [&](rt::Event&) { ++done; });
    crowns.setProgress(scene, 90000, true, true);
    EXPECT_EQ(played("COMPLETE_ANCHOR"), 0);
    // The first step takes the third crown from a half to full. The completion event has to wait,
    // because the fourth crown still has its part to fill.
    ticker->advance(200);
    EXPECT_DOUBLE_EQ(crowns.crown(2).progress(), 1);
    EXPECT_EQ(played("COMPLETE_ANCHOR"), 1) << "crown 3 became full; crowns 1 and 2 were already";
    EXPECT_TRUE(crowns.glow(2).visible());
    EXPECT_EQ(done, 0);
    ticker->advance(200);
    // 10000 of the 70000 points between the levels 80000 and 150000, about 0.143. The crown isn't
    // full, so no second sound follows.
    EXPECT_NEAR(crowns.crown(3).progress(), 10000.0 / 70000, 1e-9);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(played("COMPLETE_ANCHOR"), 1);
}

TEST_F(CrownsTest, EmptyRowStillEndsItsFillAndTheRowMovesTogether) {
    Crowns crowns(row);
    int done = 0;
    auto sub = crowns.addEventListener(Crowns::ANIMATIONS_COMPLETE, [&](rt::Event&) { ++done; });
    crowns.setProgress(scene, 0, true, true);
    // With nothing to fill, completion is reported inside setProgress, before any tick, so code
    // waiting for the event isn't left hanging.
    EXPECT_EQ(done, 1);
    crowns.setX(10);
    EXPECT_FLOAT_EQ(crowns.x(), 10);
    EXPECT_FLOAT_EQ(row->getChildByName("Crown5")->x(), 210);
    crowns.moveY(5);
    EXPECT_FLOAT_EQ(row->getChildByName("Crown3")->y(), 5);
}

TEST_F(CrownsTest, ScaleGrowsEachCrownAndItsSpacingAndComesBackExactly) {
    Crowns crowns(row);
    crowns.setX(10);
    crowns.setY(20);
    struct Case {
        float scale;
        float fifthX;
    };
    // The first crown stays where it is; the others keep their distance times the scale.
    const Case cases[] = {{2, 410}, {0.5f, 110}, {0, 10}, {1, 210}};
    // The fifth crown lies 200 from the first, so scale 2 puts it at 10 + 200 * 2 = 410. At scale
    // 0 all the crowns share x 10, and the next case still expects 210: the spacing has to come
    // from stored distances, as it can't be recovered from the current positions.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        crowns.setScale(c.scale);
        EXPECT_FLOAT_EQ(crowns.scale(), c.scale);
        EXPECT_FLOAT_EQ(crowns.x(), 10);
        EXPECT_FLOAT_EQ(row->getChildByName("Crown5")->x(), c.fifthX);
        // The third crown is halfway between the first and the fifth, so at scale 2 it stands at
        // 10 + 400 / 2 = 210.
        EXPECT_FLOAT_EQ(row->getChildByName("Crown3")->x(), 10 + (c.fifthX - 10) / 2);
        for (const char* name : {"Crown1", "Crown4"}) {
            EXPECT_FLOAT_EQ(row->getChildByName(name)->scaleX(), c.scale);
            EXPECT_FLOAT_EQ(row->getChildByName(name)->scaleY(), c.scale);
            EXPECT_FLOAT_EQ(row->getChildByName(name)->y(), 20);
        }
    }
    // Moving a scaled row keeps its widened spacing.
    crowns.setScale(2);
    crowns.setX(0);
    // The second crown's distance of 50 is doubled by the scale and counted from the new x of 0.
    EXPECT_FLOAT_EQ(row->getChildByName("Crown2")->x(), 100);
}

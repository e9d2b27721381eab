/*
 * Plays the ink-use effect on a stage that is stepped by hand, and checks which particle systems
 * are requested, where they emit and when the completion callback runs. The fixture puts its own
 * source behind ScreenParticles: each request is logged by id in `made`, and each system handed
 * out is also kept in `systems`. A test calls play, moves time on with seconds() and compares
 * those two lists with its callback count. The stage and the source are set globally, so SetUp
 * installs them and TearDown takes them back.
 */
#include "qlm/popups/components/InkUseAnimation.h"

#include <gtest/gtest.h>

#include "com/tarnwick/ui/StageContext.h"
#include "qlm/hog/ScreenParticles.h"
#include "runtime/display/Texture.h"
#include "runtime/io/ImageCodec.h"
#include "support/CompiledContent.h"
#include "support/FreshState.h"

using qlm::popups::components::InkUseAnimation;

namespace {

class InkUseAnimationTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        // The skip leaves SetUp before the stage and source are installed, but googletest still
        // runs TearDown, so that has to cope with a half-built fixture.
        if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
        tarnwick::ui::StageContext::setStage(&stage);
        qlm::hog::ScreenParticles::setSource([this](const std::string& xmlId, const std::string&) {
            made.push_back(xmlId);
            // The id is logged before this exit, so a request still counts when no art comes back;
            // the null pointer stands for missing art.
            if (!withArt) return std::shared_ptr<rt::particles::ParticleSystem>();
            std::string xml =
                qlmtest::compiledFile(xmlId == InkUseAnimation::BURST ? "particles/ink_item_usage_2.pex"
                                                                      : "particles/ink_item_usage_1.pex");
            std::string png = qlmtest::compiledFile("art/particles/circle.png");
            auto bitmap =
                rt::ImageCodec::decode(std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
            auto system = std::make_shared<rt::particles::ParticleSystem>(
                xml, rt::Texture::fromBitmap(std::move(bitmap)), 3);
            systems.push_back(system);
            return system;
        });
    }
    void TearDown() override {
        // The source lambda captures this fixture and must be gone before the fixture is.
        qlm::hog::ScreenParticles::setSource(nullptr);
        systems.clear();
        stage.removeChildren(0, -1, true);
        tarnwick::ui::StageContext::setStage(nullptr);
        FreshState::TearDown();
    }
    void seconds(double s) {
        // Time moves in steps of 0.01 s. Adding 0.5 rounds the count to the nearest step: 0.29 *
        // 100 lands just under 29 and would otherwise be cut to 28.
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) stage.advanceFrame(0.01, nullptr);
    }
    int onStage() const {
        int n = 0;
        // `systems` shares ownership, so a system that has left the stage can still be asked here
        // and simply counts as 0.
        for (auto& s : systems) n += s->stage() != nullptr;
        return n;
    }

    rt::Stage stage{1024, 768};
    bool withArt = true;
    std::vector<std::string> made;
    std::vector<std::shared_ptr<rt::particles::ParticleSystem>> systems;
};

TEST_F(InkUseAnimationTest, ABurstAtTheBottleThenAStreamToTheInkwellAndTheInkAtOneAndAHalfSeconds) {
    struct Case {
        const char* name;
        std::optional<rt::Point> inkwell;
        rt::Point arrival;
    } cases[] = {{"to the inkwell", rt::Point{900, 30}, {900, 30}},
                 {"the inkwell gone: to the top centre", std::nullopt, {512, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists start empty for each case, so index 0 is that case's burst and index 1 its
        // stream.
        systems.clear();
        made.clear();
        int done = 0;
        InkUseAnimation::play(
            {100, 400}, [&] { return c.inkwell; }, [&] { ++done; });
        // The checks fall at 0.25, 0.55, 1.45, 1.55 and 3.55 s after play, on either side of the
        // start at 0.5 s and the arrival at 1.5 s.
        seconds(0.25);
        ASSERT_EQ(made, std::vector<std::string>{InkUseAnimation::BURST});
        EXPECT_EQ(onStage(), 1);
        EXPECT_EQ(systems[0]->emitterX(), 100);
        EXPECT_EQ(systems[0]->emitterY(), 400);
        seconds(0.3);
        ASSERT_EQ(made.size(), 2u) << "the stream sets off at half a second";
        EXPECT_EQ(made[1], InkUseAnimation::STREAM);
        // The stream has been moving for about 0.05 s by now, hence the wide tolerance of 60.
        EXPECT_NEAR(systems[1]->emitterX(), 100, 60) << "from the bottle";
        seconds(0.9);
        EXPECT_EQ(done, 0);
        EXPECT_EQ(onStage(), 1) << "the burst has faded away";
        seconds(0.1);
        EXPECT_EQ(done, 1);
        EXPECT_NEAR(systems[1]->emitterX(), c.arrival.x, 0.5);
        EXPECT_NEAR(systems[1]->emitterY(), c.arrival.y, 0.5);
        EXPECT_EQ(onStage(), 0);
        seconds(2);
        EXPECT_EQ(done, 1) << "once";
    }
}

TEST_F(InkUseAnimationTest, WithoutItsArtTheInkStillComesOnceAtOneAndAHalfSeconds) {
    withArt = false;
    int done = 0;
    // No inkwell function is given at all here, unlike the case above whose function returns an
    // empty optional.
    InkUseAnimation::play({100, 400}, nullptr, [&] { ++done; });
    seconds(1.45);
    EXPECT_EQ(done, 0);
    seconds(0.1);
    EXPECT_EQ(done, 1);
    seconds(2);
    EXPECT_EQ(done, 1);
}

}  // namespace

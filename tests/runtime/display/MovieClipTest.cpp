/*
 * Drives movie clips with fixed time steps, through a Juggler or by direct advanceTime calls, and
 * checks the frame shown, the play state and the COMPLETE event. A clip keeps its own time, so
 * each step adds to the ones before it and their order matters.
 */
#include "runtime/display/MovieClip.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/tween/Juggler.h"

namespace rt {
namespace {

std::vector<std::shared_ptr<Texture>> frames(int n) {
    std::vector<std::shared_ptr<Texture>> out;
    for (int i = 0; i < n; ++i) out.push_back(Texture::fromBitmap(Bitmap(4 + i, 4)));
    return out;
}

TEST(MovieClip, AdvancesAtTwelveFpsByDefaultAndLoops) {
    auto textures = frames(3);
    auto clip = std::make_shared<MovieClip>(textures);
    EXPECT_FLOAT_EQ(clip->fps(), 12);
    Juggler j;
    j.add(clip);
    const struct {
        double dt;
        int frame;
    } steps[] = {{0.05, 0}, {0.04, 1}, {1.0 / 12, 2}, {1.0 / 12, 0}, {3.0 / 12, 0}};
    // At 12 fps a frame lasts about 0.083 s. The running totals 0.05, 0.09, 0.173 and 0.257 s fall
    // in frames 0, 1, 2 and, after the wrap at 0.25 s, 0 again; the last step is one full cycle.
    for (auto& s : steps) {
        j.advanceTime(s.dt);
        EXPECT_EQ(clip->currentFrame(), s.frame) << "after " << j.elapsedTime() << " s";
    }
    EXPECT_EQ(clip->texture(), textures[0]);
}

TEST(MovieClip, NonLoopingClipCompletesOnceAndCanReplay) {
    auto clip = std::make_shared<MovieClip>(frames(3), 10);
    clip->setLoop(false);
    int completes = 0;
    Subscription s = clip->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    Juggler j;
    j.add(clip);
    j.advanceTime(0.25);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(completes, 0) << "the last frame is shown for its own time first";
    // The total of 0.35 s passes the end of the third frame at 0.3 s, which is when COMPLETE is
    // due.
    j.advanceTime(0.1);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(clip->isFinished());
    EXPECT_FALSE(clip->isPlaying());
    j.advanceTime(1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_TRUE(j.contains(clip.get())) << "a finished clip stays in its juggler";
    // On a finished clip play() rewinds to the start, whereas after pause() it carries on from the
    // current frame.
    clip->play();
    EXPECT_EQ(clip->currentFrame(), 0);
    j.advanceTime(0.35);
    EXPECT_EQ(completes, 2);
}

TEST(MovieClip, PauseStopAndCurrentFrame) {
    auto clip = std::make_shared<MovieClip>(frames(4), 10);
    clip->advanceTime(0.15);
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->pause();
    clip->advanceTime(1);
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->setCurrentFrame(3);  // kept across a reload by the game
    clip->play();
    clip->advanceTime(0.1);
    EXPECT_EQ(clip->currentFrame(), 0);
    // An index past the end is clamped to the last frame.
    clip->setCurrentFrame(99);
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->stop();
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->numFrames(), 4);
}

TEST(MovieClip, OneFrameClipIsStoppedAndEmptyThrows) {
    MovieClip single(frames(1));
    EXPECT_FALSE(single.isPlaying());
    // With a single frame there is nothing to advance to, so play() leaves the clip stopped.
    single.play();
    EXPECT_FALSE(single.isPlaying());
    EXPECT_THROW(MovieClip(std::vector<std::shared_ptr<Texture>>{}), std::invalid_argument);
    EXPECT_THROW(MovieClip(frames(2), 0), std::invalid_argument);
}

}  // namespace
}  // namespace rt

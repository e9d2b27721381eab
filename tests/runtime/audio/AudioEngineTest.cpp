/*
 * Plays sounds through an AudioEngine without a device: the tests call mix themselves, as an audio
 * device's callback would, and poll as the main thread. Mixing moves the channels on, while
 * completion callbacks wait for the next poll, so a test needs both calls in that order. Times
 * follow from 44100 frames a second, so 441 frames are 10 ms.
 */
#include "runtime/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace rt {
namespace {

// Two samples per frame, left and right. Despite the name the samples are not zero, so a test can
// read the volume from the mix: 0.125 at volume 0.5 gives 0.0625.
std::shared_ptr<const Sound> silence(size_t frames) {
    return Sound::fromFrames(std::vector<float>(frames * 2, 0.125f));  // 16-bit exact
}

void pull(AudioEngine& engine, size_t frames) {
    std::vector<float> out(frames * 2);
    engine.mix(out.data(), frames);
}

TEST(AudioEngine, CompletionArrivesOnceFromPollAndNotFromMixing) {
    AudioEngine engine;
    // One loop means two passes, 882 frames: the first 600 leave it playing, the next 600 end it.
    auto channel = engine.play(silence(441), 0, 1);
    ASSERT_TRUE(channel);
    int completions = 0;
    channel->setOnSoundComplete([&] { ++completions; });
    pull(engine, 600);
    engine.poll();
    EXPECT_EQ(completions, 0) << "one loop is still to play";
    EXPECT_TRUE(channel->isPlaying());
    pull(engine, 600);
    EXPECT_EQ(completions, 0) << "completion must wait for the main thread's poll";
    engine.poll();
    engine.poll();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_NEAR(channel->position(), 10.0, 1e-9) << "an ended channel reports the sound's length";
}

TEST(AudioEngine, StopKeepsThePositionAndNeverCompletes) {
    AudioEngine engine;
    auto channel = engine.play(silence(44100), 500);
    int completions = 0;
    channel->setOnSoundComplete([&] { ++completions; });
    // The tolerance is a little over one frame, which lasts 0.0227 ms.
    EXPECT_NEAR(channel->position(), 500.0, 0.03);
    pull(engine, 4410);
    EXPECT_NEAR(channel->position(), 600.0, 0.03);
    channel->stop();
    pull(engine, 44100);
    engine.poll();
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(channel->position(), 600.0, 0.03) << "resuming needs the position at the stop";
    EXPECT_EQ(engine.activeChannels(), 0u);
}

TEST(AudioEngine, PauseHoldsThePositionLoopsAndVolumeUntilResumed) {
    AudioEngine engine;
    auto channel = engine.play(silence(4410), 0, 3, {0.5, 0});  // 100 ms, four passes
    int completions = 0;
    channel->setOnSoundComplete([&] { ++completions; });
    pull(engine, 4410 + 2205);  // one pass and a half
    EXPECT_NEAR(channel->position(), 50.0, 0.03);
    EXPECT_EQ(channel->remainingLoops(), 2);

    channel->pause();
    EXPECT_TRUE(channel->isPaused());
    EXPECT_FALSE(channel->isPlaying());
    std::vector<float> out(200);
    engine.mix(out.data(), 100);
    EXPECT_EQ(out, std::vector<float>(200, 0.0f)) << "a paused channel must be silent";
    pull(engine, 44100);
    EXPECT_NEAR(channel->position(), 50.0, 0.03);

    channel->resume();
    engine.mix(out.data(), 100);
    EXPECT_FLOAT_EQ(out[0], 0.0625f) << "the volume must survive the pause";
    // Finishes the second pass (2205 frames, less the 100 just mixed) and the last two, short of
    // one frame. The single frame pulled next must then bring the completion.
    pull(engine, 2205 - 100 + 2 * 4410 - 1);
    engine.poll();
    EXPECT_EQ(completions, 0);
    pull(engine, 1);
    engine.poll();
    EXPECT_EQ(completions, 1) << "the resumed sound must end where it would have without the pause";
}

TEST(AudioEngine, TransformSetWhilePlayingReachesTheMix) {
    AudioEngine engine;
    auto channel = engine.play(silence(100), 0, 0, {0.0, 0.0});
    std::vector<float> out(4);
    engine.mix(out.data(), 2);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    channel->setSoundTransform({0.5, 0.0});
    EXPECT_EQ(channel->soundTransform().volume, 0.5);
    engine.mix(out.data(), 2);
    EXPECT_FLOAT_EQ(out[0], 0.0625f);
}

TEST(AudioEngine, ACompletionCallbackMayStartTheNextSound) {
    AudioEngine engine;
    auto sound = silence(10);
    std::shared_ptr<SoundChannel> next;
    auto first = engine.play(sound);
    // The callback runs inside poll and calls back into the engine, so poll must allow a new
    // channel to be added at that point.
    first->setOnSoundComplete([&] { next = engine.play(sound); });
    pull(engine, 20);
    engine.poll();
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->isPlaying());
}

TEST(AudioEngine, ChannelsOutlivingTheEngineAreHarmless) {
    std::shared_ptr<SoundChannel> channel;
    {
        AudioEngine engine;
        channel = engine.play(silence(44100));
        pull(engine, 441);
    }
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_NEAR(channel->position(), 10.0, 0.03);
    // With the engine gone these calls have nothing to act on and must simply return; the position
    // was kept from the 441 frames played.
    channel->stop();
    channel->setSoundTransform({0.2, 0});
}

TEST(AudioEngine, PlaysOnTheDummyDevice) {
    // Never a real sound card in tests, whatever the environment says.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioEngine engine;
    // Skipped, not failed, where SDL can't open even the dummy device.
    if (!engine.openDevice()) GTEST_SKIP() << engine.lastError();
    EXPECT_TRUE(engine.hasDevice());
    auto channel = engine.play(silence(44100), 0, 3);
    ASSERT_TRUE(channel);
    channel->setSoundTransform({0.3, 0});
    (void)channel->position();
    channel->stop();
    engine.poll();
    engine.closeDevice();
    EXPECT_FALSE(engine.hasDevice());
}

}  // namespace
}  // namespace rt

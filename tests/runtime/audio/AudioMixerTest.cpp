/*
 * Checks AudioMixer frame by frame, with no engine or device around it. A test starts voices,
 * mixes a chosen number of frames into a buffer and compares the samples, then asks takeFinished
 * which voices ended. Most tests use a ramp, whose samples number its own frames, so the mix
 * itself shows which frame was played and at what gain.
 */
#include "runtime/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace rt {
namespace {

// A sound whose left sample at frame i is (i + 1) / 1024 and whose right sample is its negative, so
// the mix shows which frame of the sound was playing (steps a 16-bit sample holds exactly).
std::shared_ptr<const Sound> ramp(size_t frames) {
    std::vector<float> samples;
    for (size_t i = 0; i < frames; ++i) {
        samples.push_back(static_cast<float>(i + 1) / 1024.0f);
        samples.push_back(-static_cast<float>(i + 1) / 1024.0f);
    }
    return Sound::fromFrames(std::move(samples), "ramp");
}

std::vector<float> mixFrames(AudioMixer& mixer, size_t frames) {
    // Filled with a value far outside the mix's range of -1 to 1, so a sample that mix leaves
    // unwritten shows up in the comparison.
    std::vector<float> out(frames * 2, 99.0f);
    mixer.mix(out.data(), frames);
    return out;
}

// Left channel of the mix, as frame numbers of the ramp (0 = silence).
std::vector<int> rampFrames(const std::vector<float>& mix, float gain = 1.0f) {
    // Undoes the ramp's scale: a left sample of 3 / 1024 gives 3. Rounding takes up small float
    // errors.
    std::vector<int> out;
    for (size_t i = 0; i < mix.size(); i += 2)
        out.push_back(static_cast<int>(std::lround(mix[i] / gain * 1024.0f)));
    return out;
}

TEST(AudioMixer, PlaysLoopsAndStartPositionsFrameExactly) {
    struct Row {
        const char* name;
        size_t soundFrames;
        double startMs;
        int64_t loops;
        size_t mixFrames;
        std::vector<int> expected;
        bool finished;
    };
    // One frame at 44.1 kHz is 1/44.1 ms; 2 frames ~ 0.0454 ms.
    const double twoFrames = 2000.0 / 44100.0;
    // A loop count is the number of repeats after the first pass, so 2 loops play three times. A
    // repeat goes back to the start position, not to frame 0: from frame 2 of 4 the mix holds 3,
    // 4, 3, 4. A start past the end finishes at once, whatever its loops.
    const Row rows[] = {
        {"once, then silence", 3, 0, 0, 5, {1, 2, 3, 0, 0}, true},
        {"two loops play three times", 2, 0, 2, 7, {1, 2, 1, 2, 1, 2, 0}, true},
        {"loops go back to the start position", 4, twoFrames, 1, 5, {3, 4, 3, 4, 0}, true},
        {"still looping at the end of the buffer", 2, 0, 5, 4, {1, 2, 1, 2}, false},
        {"start past the end plays nothing", 3, 1000, 3, 2, {0, 0}, true},
        {"the largest loop count keeps going", 2, 0, 2147483647, 6, {1, 2, 1, 2, 1, 2}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AudioMixer mixer;
        auto id = mixer.start(ramp(row.soundFrames), row.startMs, row.loops, {});
        ASSERT_NE(id, 0u);
        EXPECT_EQ(rampFrames(mixFrames(mixer, row.mixFrames)), row.expected);
        auto finished = mixer.takeFinished();
        EXPECT_EQ(finished.size(), row.finished ? 1u : 0u);
        EXPECT_EQ(mixer.isActive(id), !row.finished);
        EXPECT_TRUE(mixer.takeFinished().empty()) << "an end must be reported once";
    }
}

TEST(AudioMixer, AVoiceEndingAcrossBuffersIsReportedInTheBufferItEnds) {
    AudioMixer mixer;
    auto id = mixer.start(ramp(441), 0, 0, {});  // 10 ms
    mixFrames(mixer, 400);
    EXPECT_TRUE(mixer.takeFinished().empty());
    EXPECT_NEAR(*mixer.position(id), 400 * 1000.0 / 44100, 1e-9);
    // 41 of the 441 frames are left, so index 40 holds the last one and index 41 is already
    // silent.
    auto out = mixFrames(mixer, 100);
    EXPECT_EQ(rampFrames(out)[40], 441);
    EXPECT_EQ(rampFrames(out)[41], 0);
    EXPECT_EQ(mixer.takeFinished(), std::vector<AudioMixer::VoiceId>{id});
    EXPECT_FALSE(mixer.position(id));
}

TEST(AudioMixer, VolumeAndPanApplyFromTheNextFrameAndStopIsSilent) {
    AudioMixer mixer;
    auto id = mixer.start(ramp(100), 0, 0, {0.5, 0.0});
    auto first = mixFrames(mixer, 2);
    EXPECT_FLOAT_EQ(first[0], 0.5f / 1024);
    EXPECT_FLOAT_EQ(first[1], -0.5f / 1024);
    // The third frame of the ramp comes next, 3 / 1024. Full right pan mutes the left side and
    // leaves the right at full volume.
    ASSERT_TRUE(mixer.setTransform(id, {1.0, 1.0}));  // right only
    auto second = mixFrames(mixer, 1);
    EXPECT_FLOAT_EQ(second[0], 0.0f);
    EXPECT_FLOAT_EQ(second[1], -3.0f / 1024);
    // Panning half to the left halves the right side and leaves the left alone: the fourth frame
    // gives 4 * 0.5 = 2 on the left and 4 * 0.5 * 0.5 = 1 on the right.
    ASSERT_TRUE(mixer.setTransform(id, {0.5, -0.5}));
    auto third = mixFrames(mixer, 1);
    EXPECT_FLOAT_EQ(third[0], 2.0f / 1024);
    EXPECT_FLOAT_EQ(third[1], -1.0f / 1024);
    EXPECT_TRUE(mixer.stop(id));
    EXPECT_FALSE(mixer.stop(id));
    auto after = mixFrames(mixer, 2);
    EXPECT_EQ(after, std::vector<float>(4, 0.0f));
    EXPECT_TRUE(mixer.takeFinished().empty()) << "a stopped voice must not report an end";
}

// Finite values are clamped to their range, 0 to 1 for volume and -1 to 1 for pan. Infinities are
// not: like NaN they count as 0, so an infinite volume is silent and an infinite pan is the
// centre.
TEST(AudioMixer, VolumeAndPanAreClampedAndNeverReachTheDeviceAsNaN) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Level {
        const char* name;
        double given, heard;
    };
    const Level volumes[] = {{"-1", -1, 0}, {"0", 0, 0},     {"0.25", 0.25, 0.25}, {"1", 1, 1},
                             {"2", 2, 1},   {"NaN", nan, 0}, {"+inf", inf, 0},     {"-inf", -inf, 0}};
    const Level pans[] = {{"-2", -2, -1}, {"-0.5", -0.5, -0.5}, {"0", 0, 0},      {"1", 1, 1},
                          {"3", 3, 1},    {"NaN", nan, 0},      {"+inf", inf, 0}, {"-inf", -inf, 0}};
    for (const auto& volume : volumes) {
        for (const auto& pan : pans) {
            SCOPED_TRACE(std::string("volume ") + volume.name + ", pan " + pan.name);
            // Pan lowers the side it turns away from and doesn't raise the other: at volume 0.25
            // and pan -0.5 the left gain is 0.25 and the right 0.125.
            const float left = static_cast<float>(volume.heard * (pan.heard > 0 ? 1 - pan.heard : 1));
            const float right = static_cast<float>(volume.heard * (pan.heard < 0 ? 1 + pan.heard : 1));
            // A transform can come in with start or with setTransform, and both ways must clean
            // the values alike.
            for (bool setLater : {false, true}) {
                SCOPED_TRACE(setLater ? "set while playing" : "given at the start");
                AudioMixer mixer;
                SoundTransform t{volume.given, pan.given};
                auto id = mixer.start(Sound::fromFrames({0.5f, -0.5f, 0.5f, -0.5f}), 0, 0,
                                      setLater ? SoundTransform{} : t);
                if (setLater) {
                    ASSERT_TRUE(mixer.setTransform(id, t));
                }
                auto out = mixFrames(mixer, 1);
                EXPECT_FLOAT_EQ(out[0], 0.5f * left);
                EXPECT_FLOAT_EQ(out[1], -0.5f * right);
            }
        }
    }
}

TEST(AudioMixer, SamplesThatAreNotNumbersMixAsSilence) {
    AudioMixer mixer;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The right sample of the same frame is a good one and must come through, so a bad sample
    // silences itself and not the whole frame.
    mixer.start(Sound::fromFrames({nan, 0.25f}), 0, 0, {});
    auto out = mixFrames(mixer, 1);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
}

TEST(AudioMixer, VoicesAddAndTheSumIsClamped) {
    AudioMixer mixer;
    mixer.start(Sound::fromFrames({0.75f, -0.75f}), 0, 0, {});
    mixer.start(Sound::fromFrames({0.75f, -0.75f}), 0, 0, {});
    mixer.start(Sound::fromFrames({0.1f, 0.1f}), 0, 0, {0.5, 0});
    // The left sum is 0.75 + 0.75 + 0.05 = 1.55, the right -1.45; both are cut to the range after
    // adding. The voices are one frame long, so they have ended before the next mix.
    auto out = mixFrames(mixer, 1);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], -1.0f);
    mixer.start(Sound::fromFrames({0.1f, 0.2f}), 0, 0, {});
    mixer.start(Sound::fromFrames({0.3f, 0.1f}), 0, 0, {});
    out = mixFrames(mixer, 1);
    // Within the sounds' 16-bit steps.
    EXPECT_NEAR(out[0], 0.4f, 1e-4);
    EXPECT_NEAR(out[1], 0.3f, 1e-4);
}

TEST(AudioMixer, RefusesVoicesBeyondTheLimit) {
    AudioMixer mixer;
    auto sound = ramp(10);
    for (size_t i = 0; i < AudioMixer::MAX_VOICES; ++i) ASSERT_NE(mixer.start(sound, 0, 0, {}), 0u);
    // Id 0 means that no voice was started, here because all places are taken. A null sound gives
    // the same answer.
    EXPECT_EQ(mixer.start(sound, 0, 0, {}), 0u);
    EXPECT_EQ(mixer.start(nullptr, 0, 0, {}), 0u);
    // Ten frames end all the voices at once, and each must be reported even with the mixer full.
    mixFrames(mixer, 10);
    EXPECT_EQ(mixer.takeFinished().size(), AudioMixer::MAX_VOICES);
    EXPECT_NE(mixer.start(sound, 0, 0, {}), 0u) << "voices must be free again after their end";
}

}  // namespace
}  // namespace rt

/*
 * Runs the one SoundManager against an AudioEngine and a clock that the tests step by hand, so
 * playback, fades, pauses and mutes are checked without waiting in real time. SetUp hands both to
 * the manager and registers a 100 ms music key and a 50 ms effect key. A test plays by key and
 * then calls run, which mixes, polls and advances the clock in that order. Results come from the
 * SoundObject a play call returned and from the manager's list of playing keys, and the two can
 * disagree: a faded sound has no channel but is still listed.
 */
#include "com/tarnwick/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "support/FreshState.h"

namespace tarnwick::sound {
namespace {

// A sound of that many milliseconds (a constant tone, so every frame is audible).
std::shared_ptr<const rt::Sound> tone(double ms) {
    std::vector<float> frames(rt::Sound::msToFrames(ms) * rt::Sound::CHANNELS, 0.25f);
    return rt::Sound::fromFrames(std::move(frames), "tone");
}

class SoundManagerTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        // The manager is a singleton and receives bare addresses of fixture members, so this
        // engine and clock are valid for it only while the current test object lives.
        sounds().setEngine(&engine, &clock);
        sounds().registerSound(tone(100), "ISO_MUSIC");
        sounds().registerSound(tone(50), "BUTTON_CLICK_SFX");
    }
    static SoundManager& sounds() { return SoundManager::instance(); }
    // Mixes, delivers completions and steps the frame clock, in 10 ms frames.
    void run(double ms) {
        // A length that is no multiple of 10 is rounded up to a whole step. The poll comes right
        // after the mix, so an end reached in this step is delivered before the clock moves on.
        for (double done = 0; done < ms; done += 10) {
            std::vector<float> out(rt::Sound::msToFrames(10) * rt::Sound::CHANNELS);
            engine.mix(out.data(), rt::Sound::msToFrames(10));
            engine.poll();
            clock.advance(10);
        }
    }
    rt::AudioEngine engine;
    core::ManualFrameTicker clock;
};

TEST_F(SoundManagerTest, RegistrationAndUnknownKeys) {
    // The second tone is 5000 ms long, so the length read below tells which registration was kept.
    sounds().registerSound(tone(5000), "ISO_MUSIC");
    auto music = sounds().playMusic("ISO_MUSIC");
    EXPECT_DOUBLE_EQ(music->length(), 100) << "the first registration of a key wins";
    EXPECT_EQ(sounds().playSfx("WHITE_RABBIT_happy"), nullptr);
    EXPECT_TRUE(tracedLine("[SoundManager : Warning] Sound not loaded: WHITE_RABBIT_happy"));
    sounds().unregisterSound("ISO_MUSIC");
    EXPECT_FALSE(sounds().isSoundRegistered("ISO_MUSIC"));
    EXPECT_TRUE(sounds().isPlaying("ISO_MUSIC")) << "unregistering fades what plays";
}

TEST_F(SoundManagerTest, PlayingListFollowsNaturalEndsStopsAndFades) {
    auto click = sounds().playSfx("BUTTON_CLICK_SFX");
    int completions = 0;
    auto sub = click->addEventListener(SoundObject::SOUND_COMPLETE, [&](rt::Event&) { ++completions; });
    EXPECT_TRUE(sounds().isPlaying("BUTTON_CLICK_SFX"));
    // Six steps of 10 ms carry the 50 ms effect past its end, which must take it off the list and
    // fire one completion.
    run(60);
    EXPECT_FALSE(sounds().isPlaying("BUTTON_CLICK_SFX"));
    EXPECT_EQ(completions, 1);

    sounds().playMusic("ISO_MUSIC", 0, 9999);
    sounds().stopSound("ISO_MUSIC", false);
    EXPECT_FALSE(sounds().isPlaying("ISO_MUSIC")) << "an unfaded stop removes at once";

    // The fade lasts two seconds: from 0.8 the volume is 0.4 after 1000 ms, and the further 1010
    // ms go just past the end.
    auto music = sounds().playMusic("ISO_MUSIC", 0, 9999, rt::SoundTransform{0.8});
    sounds().stopSound("ISO_MUSIC");
    run(1000);
    EXPECT_NEAR(music->channelVolume(), 0.4, 0.01) << "halfway through the fade";
    run(1010);
    EXPECT_TRUE(music->removalFlag());
    EXPECT_FALSE(music->hasChannel());
    EXPECT_TRUE(sounds().isPlaying("ISO_MUSIC")) << "a faded sound stays listed until the next sweep";
    // No sound plays under this key; the call matters because any stop request also sweeps out
    // sounds already flagged for removal.
    sounds().stopSound("OTHER");
    EXPECT_FALSE(sounds().isPlaying("ISO_MUSIC"));
}

TEST_F(SoundManagerTest, MutedTypeStartsSilentAndUnmutesToItsOwnVolume) {
    sounds().mute(SoundTypes::MUSIC);
    auto music = sounds().playMusic("ISO_MUSIC", 0, 9999, rt::SoundTransform{0.5});
    auto click = sounds().playSfx("BUTTON_CLICK_SFX", 0, 100);
    EXPECT_EQ(music->channelVolume(), 0);
    EXPECT_EQ(click->channelVolume(), 1);
    // The 0.5 given at the start was kept while the channel was held at 0, so unmuting restores
    // that and not full volume.
    sounds().unmute(SoundTypes::MUSIC);
    EXPECT_EQ(music->channelVolume(), 0.5);

    // Without an argument the call mutes ALL. That silences what is playing now but leaves the
    // per-type flags alone, so SFX does not report itself as muted.
    sounds().mute();
    EXPECT_EQ(music->channelVolume(), 0);
    EXPECT_EQ(click->channelVolume(), 0);
    EXPECT_TRUE(sounds().isMuted());
    EXPECT_FALSE(sounds().isMuted(SoundTypes::SFX));
    auto later = sounds().playSfx("BUTTON_CLICK_SFX");
    EXPECT_EQ(later->channelVolume(), 1) << "muting ALL does not silence sounds started later";
}

TEST_F(SoundManagerTest, ResumeKeepsRemainingLoopsOwnVolumeAndMuteState) {
    // 100 ms played three times: 300 ms in all.
    auto music = sounds().playMusic("ISO_MUSIC", 0, 2, rt::SoundTransform{0.5});
    // 150 ms is one whole pass and half of the second, which leaves one further loop and a
    // playhead at 50 ms.
    run(150);
    EXPECT_EQ(music->loopsLeft(), 1);
    sounds().pauseSounds();
    EXPECT_NEAR(music->pausedPosition(), 50, 0.1);
    run(500);
    EXPECT_TRUE(sounds().isPlaying("ISO_MUSIC"));
    sounds().resumeSounds();
    EXPECT_EQ(music->channelVolume(), 0.5) << "its own volume, not the default";
    // At the resume 150 ms are left, 50 of the second pass and 100 of the third. After 100 ms the
    // sound must still play, and after 160 it must have ended.
    run(100);
    EXPECT_TRUE(sounds().isPlaying("ISO_MUSIC")) << "the loop still to play is kept";
    EXPECT_EQ(music->channelVolume(), 0.5);
    run(60);
    EXPECT_FALSE(sounds().isPlaying("ISO_MUSIC"))
        << "and the sound ends with the played time of three passes";

    auto muted = sounds().playMusic("ISO_MUSIC", 0, 5);
    run(30);
    sounds().pauseSounds();
    sounds().mute(SoundTypes::MUSIC);
    sounds().resumeSounds();
    EXPECT_EQ(muted->channelVolume(), 0) << "resumed under its type's mute";
    // The pause came at 30 ms of a 100 ms pass, so 80 ms more cross into the next one, where the
    // mute must still hold.
    run(80);
    EXPECT_EQ(muted->channelVolume(), 0) << "the next loop is still silent";
}

TEST_F(SoundManagerTest, SoundPausedAtItsVeryStartResumes) {
    auto music = sounds().playMusic("ISO_MUSIC");
    sounds().pauseSounds();  // before the first frame: the playhead is still at 0
    ASSERT_EQ(music->pausedPosition(), 0) << "the case needs a sound paused at position 0";
    run(50);
    sounds().resumeSounds();
    EXPECT_TRUE(music->hasChannel()) << "a sound paused at 0 must play again";
    // A paused position of -1 means not paused, which leaves 0 free as a real position.
    EXPECT_EQ(music->pausedPosition(), -1);
    run(60);
    EXPECT_TRUE(sounds().isPlaying("ISO_MUSIC"));
    run(60);
    EXPECT_FALSE(sounds().isPlaying("ISO_MUSIC")) << "it plays its whole length once";
}

// Every mix of the master mute (ALL), the group's mute and the sound's own volume plays at a volume
// in [0, 1], and never at one that is not a number.
TEST_F(SoundManagerTest, EveryMixOfMutesAndVolumesReachesTheMixerInRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Own {
        const char* name;
        std::optional<double> volume;
        double heard;
    };
    // Volumes below 0 play as 0 and finite ones above 1 play as 1, but NaN and infinity give
    // silence. With no transform the sound plays at 1.
    const Own owns[] = {{"none", std::nullopt, 1}, {"-0.5", -0.5, 0}, {"0", 0, 0},
                        {"0.5", 0.5, 0.5},         {"1", 1, 1},       {"1.5", 1.5, 1},
                        {"NaN", nan, 0},           {"+inf", inf, 0}};
    // Checks the volume twice, as the channel reports it and as the first mixed sample shows it:
    // an expected 0.5 must give 0.125.
    auto heardNow = [&](const std::shared_ptr<SoundObject>& o, double expected) {
        EXPECT_DOUBLE_EQ(o->channelVolume(), expected);
        std::vector<float> out(2 * 4);
        engine.mix(out.data(), 4);
        EXPECT_FLOAT_EQ(out[0], static_cast<float>(0.25 * expected)) << "the tone is 0.25";
    };
    for (const auto& own : owns) {
        for (bool masterMuted : {false, true}) {
            for (bool groupMuted : {false, true}) {
                SCOPED_TRACE(std::string("own ") + own.name + (masterMuted ? ", master muted" : "") +
                             (groupMuted ? ", group muted" : ""));
                if (groupMuted) sounds().mute(SoundTypes::SFX);
                std::optional<rt::SoundTransform> transform;
                if (own.volume) transform = rt::SoundTransform{*own.volume};
                auto sfx = sounds().playSfx("BUTTON_CLICK_SFX", 0, 0, transform);
                ASSERT_TRUE(sfx && sfx->hasChannel()) << "fixture: the effect must get a channel";
                // The master mute has to follow the start, because it does not reach sounds
                // started after it. The group mute above is set before the start, as it does hold
                // for new sounds.
                if (masterMuted) sounds().mute();
                heardNow(sfx, masterMuted || groupMuted ? 0 : own.heard);
                sounds().unmute();
                sounds().unmute(SoundTypes::SFX);
                heardNow(sfx, own.heard);
                // Ends this effect so that the next combination is mixed alone; a leftover tone
                // would add to the sample that heardNow reads.
                sounds().killAll();
            }
        }
    }
}

TEST_F(SoundManagerTest, WithoutChannelTheObjectIsReturnedButNotListed) {
    // With a null engine no channel can be had, yet the caller still gets an object it can use
    // without a null check.
    sounds().setEngine(nullptr, &clock);
    auto music = sounds().playMusic("ISO_MUSIC");
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->hasChannel());
    EXPECT_FALSE(sounds().isPlaying("ISO_MUSIC"));
    EXPECT_TRUE(tracedLine("[SoundObject : Warning] Sound.play returned null for sound: ISO_MUSIC"));
    sounds().killAll();
    EXPECT_TRUE(sounds().playing().empty());
}

TEST_F(SoundManagerTest, SecondConstructionIsRefused) {
    sounds();
    // The instance already exists, so the constructor itself has to refuse by throwing.
    EXPECT_THROW(SoundManager second, std::logic_error);
}

}  // namespace
}  // namespace tarnwick::sound

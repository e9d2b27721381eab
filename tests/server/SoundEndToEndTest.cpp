// What the player hears, on the compiled content with the game server scripted in process: the
// sound manager plays on the engine it was handed at start-up, whose mixer this case pulls as a
// device would. The first scene's music and a found object's effect reach the mixer and are heard;
// a player whose stored settings mute music and effects hears neither.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "RootFixture.h"
#include "com/tarnwick/hog/HiddenObjectGame.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/sound/SoundTypes.h"
#include "qlm/hog/HOGEntryScreen.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/audio/Sound.h"

namespace qlmtest {
namespace {

using tarnwick::sound::SoundManager;
using tarnwick::sound::SoundObject;
using tarnwick::sound::SoundTypes;

struct Muting {
    const char* name;
    bool muted;  // the player's stored settings: music and effects off
};

void PrintTo(const Muting& m, std::ostream* out) {
    *out << m.name;
}

class SoundEndToEnd : public RootFixture, public ::testing::WithParamInterface<Muting> {
protected:
    // Frames for `ms`, the mixer pulled for each as the device would; the loudest sample heard.
    float listen(double ms) {
        const size_t frames = rt::Sound::msToFrames(20);
        std::vector<float> buffer(frames * rt::Sound::CHANNELS);
        float peak = 0;
        for (double t = 0; t < ms; t += 20) {
            frame();
            engine.mix(buffer.data(), frames);
            engine.poll();
            for (float v : buffer) peak = std::max(peak, std::abs(v));
        }
        return peak;
    }
    // The objects of that type playing now, in start order.
    static std::vector<std::shared_ptr<SoundObject>> playingOfType(std::string_view type) {
        std::vector<std::shared_ptr<SoundObject>> out;
        for (const auto& o : SoundManager::instance().playing())
            if (o->soundType() == type && !o->removalFlag()) out.push_back(o);
        return out;
    }

    rt::AudioEngine engine;
};

TEST_P(SoundEndToEnd, TheScenesMusicAndAFindsEffectReachTheMixerUnlessTheStoredSettingsMuteThem) {
    const bool muted = GetParam().muted;
    // As the program does at start-up: the sound manager plays on the application's engine.
    configureRoot = [this](qlm::QLMStage::Environment& env) {
        SoundManager::instance().setEngine(&engine, env.ticker);
    };
    ASSERT_NO_FATAL_FAILURE(enterTheTownAs([muted](qlm::persist::RemoteUser& u) {
        u.soundMuted = muted;
        u.musicMuted = muted;
    }));
    EXPECT_EQ(SoundManager::instance().isMuted(SoundTypes::MUSIC), muted);
    EXPECT_EQ(SoundManager::instance().isMuted(SoundTypes::SFX), muted);
    ASSERT_NO_FATAL_FAILURE(mapWayToTheScene());
    current<qlm::hog::HOGEntryScreen>()->close();
    runFor(600);
    _root->onHogEntryPlay();
    ASSERT_TRUE(runUntil([&] { return _root->hogController() && _root->hogController()->hog(); }))
        << "the scene never started";

    runFor(200);
    auto music = playingOfType(SoundTypes::MUSIC);
    std::string playing;
    for (const auto& o : SoundManager::instance().playing()) playing += o->key() + "/" + o->soundType() + " ";
    ASSERT_FALSE(music.empty()) << "the scene plays no music; playing: " << playing;
    EXPECT_TRUE(music.back()->hasChannel()) << "the music never reached the mixer";
    EXPECT_EQ(music.back()->channelVolume() > 0, !muted);
    float heard = listen(1000);
    if (muted)
        EXPECT_EQ(heard, 0.0f) << "muted music is heard";
    else
        EXPECT_GT(heard, 0.001f) << "the scene's music is not heard";

    // A tap on a hidden object finds it, and its effect plays.
    auto& controller = *_root->hogController();
    auto active = controller.hog()->gameMode()->activeObjects();
    ASSERT_FALSE(active.empty());
    auto at = tapPointOf(controller, active.front()->textureName());
    ASSERT_TRUE(at) << "no opaque pixel of " << active.front()->textureName();
    size_t effectsBefore = playingOfType(SoundTypes::SFX).size();
    size_t voicesBefore = engine.activeChannels();
    touch.tap(*at);
    frame();
    auto effects = playingOfType(SoundTypes::SFX);
    ASSERT_GT(effects.size(), effectsBefore) << "the find played no effect";
    EXPECT_TRUE(effects.back()->hasChannel()) << "the effect never reached the mixer";
    EXPECT_GT(engine.activeChannels(), voicesBefore);
    EXPECT_EQ(effects.back()->channelVolume() > 0, !muted);
    heard = listen(300);
    if (muted)
        EXPECT_EQ(heard, 0.0f) << "a muted effect is heard";
    else
        EXPECT_GT(heard, 0.001f);
}

INSTANTIATE_TEST_SUITE_P(Settings, SoundEndToEnd,
                         ::testing::Values(Muting{"SoundOn", false}, Muting{"Muted", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qlmtest

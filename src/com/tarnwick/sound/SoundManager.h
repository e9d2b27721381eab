// Plays the game's music and effects by name. The loader registers every decoded sound under its
// asset id; screens play, stop and test sounds by that id, and mute and unmute them by type.
// Each play makes a SoundObject; the playing list holds them in start order until their sound
// ends by itself, or until the sweep after they were killed (a faded object stays listed,
// marked, until the next stopSound or killAll).
//
// A sound started while its type is muted plays at volume 0 and becomes audible at its own
// volume on unmute. Muting ALL silences what plays but not sounds started later. Pausing
// remembers every playhead; resuming plays each again from there with its remaining loops, its
// own volume and its type's mute state.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/core/Singleton.h"
#include "com/tarnwick/sound/SoundObject.h"
#include "com/tarnwick/sound/SoundTypes.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/events/LifeToken.h"

namespace tarnwick::sound {

class SoundManager : public core::Singleton<SoundManager> {
public:
    SoundManager();

    // The mixer sounds play on and the frame clock of fades and loop counts (the current ticker
    // when none is given). Without an engine no sound gets a channel.
    void setEngine(rt::AudioEngine* engine, core::FrameTicker* ticker = nullptr);

    // The first registration of a key wins.
    void registerSound(std::shared_ptr<const rt::Sound> sound, const std::string& key);
    void unregisterSound(const std::string& key);
    bool isSoundRegistered(const std::string& key) const { return _sounds.count(key) > 0; }
    bool isPlaying(const std::string& key) const;

    // The repeat count is the number of extra loops: 0 plays once.
    std::shared_ptr<SoundObject> playMusic(const std::string& key, double startMs = 0, int repeatCount = 0,
                                           std::optional<rt::SoundTransform> transform = std::nullopt);
    std::shared_ptr<SoundObject> playSfx(const std::string& key, double startMs = 0, int repeatCount = 0,
                                         std::optional<rt::SoundTransform> transform = std::nullopt);
    // None for a key that is not registered.
    std::shared_ptr<SoundObject> playSound(const std::string& key, std::string_view type, double startMs = 0,
                                           int repeatCount = 0,
                                           std::optional<rt::SoundTransform> transform = std::nullopt);

    void stopSound(const std::string& key, bool fade = true);
    void pauseSounds();
    void resumeSounds();
    void killAll();
    void mute(std::string_view type = SoundTypes::ALL);
    void unmute(std::string_view type = SoundTypes::ALL);
    bool isMuted(std::string_view type = SoundTypes::ALL) const;
    bool paused() const { return _paused; }

    const std::vector<std::shared_ptr<SoundObject>>& playing() const { return _playing; }

private:
    void track(const std::shared_ptr<SoundObject>& object);
    void sweep();
    void setMuted(std::string_view type, bool muted);

    rt::AudioEngine* _engine = nullptr;
    core::FrameTicker* _ticker = nullptr;
    std::map<std::string, std::shared_ptr<const rt::Sound>, std::less<>> _sounds;
    std::vector<std::shared_ptr<SoundObject>> _playing;
    std::map<std::string, bool, std::less<>> _muted;
    bool _paused = false;
    rt::LifeToken _life;
};

}  // namespace tarnwick::sound

// One playing instance of a registered sound: its key, its sound type, the caller's volume
// transform and the channel the mixer gave it. It re-announces the channel's end of sound as its
// own SOUND_COMPLETE (also after a resume and after its last loop).
//
// Loops: the object counts the loops its channel has finished (it watches the playhead on every
// frame while loops remain; a pass shorter than a frame may go uncounted), so that a pause and
// resume keeps the loops still to play. A resumed
// object plays the rest of the interrupted loop from where it stopped, then the remaining loops
// from the original start offset.
//
// Fade: the volume falls in a straight line from the channel's volume to 0 over FADE_MS on the
// frame clock, then the object is killed. Kill stops the channel and marks the object for
// removal; a killed object never sounds again.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "com/tarnwick/core/FrameTicker.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/LifeToken.h"

namespace tarnwick::sound {

class SoundObject : public rt::EventDispatcher {
public:
    static constexpr std::string_view SOUND_COMPLETE = "soundComplete";
    static constexpr double FADE_MS = 2000;

    // Without an engine the object never gets a channel; the ticker must outlive the object.
    SoundObject(std::string key, std::shared_ptr<const rt::Sound> sound, std::string soundType,
                std::optional<rt::SoundTransform> transform, rt::AudioEngine* engine,
                core::FrameTicker& ticker);
    ~SoundObject() override;

    // Starts the sound (silent: at volume 0, to be unmuted later); true when a channel was given.
    bool play(double startMs, int repeatCount, bool silent);
    void mute();
    void unmute();
    // Remembers the playhead and stops the channel.
    void pause();
    // Plays again from the remembered playhead, keeping the loops still to play and the own
    // volume (or silence); true when a channel was given. Forgets the remembered playhead.
    bool resume(bool silent);
    void fade();
    void kill();

    const std::string& key() const { return _key; }
    const std::string& soundType() const { return _type; }
    bool removalFlag() const { return _removal; }
    // The channel's playhead in milliseconds (0 without a channel).
    double position() const;
    // The remembered playhead of a paused object, -1 when not paused.
    double pausedPosition() const { return _pausedAt; }
    double length() const;
    // Loops still to play after the current pass.
    int loopsLeft() const { return _loopsLeft; }
    bool hasChannel() const { return _channel != nullptr; }
    // The volume the channel plays at now.
    double channelVolume() const;

private:
    bool start(double fromMs, int loops, bool silent);
    void watchLoops();
    void onFrame();
    void onChannelComplete();
    double ownVolume() const { return _transform ? _transform->volume : 1.0; }
    void setChannelVolume(double volume);

    std::string _key;
    std::shared_ptr<const rt::Sound> _sound;
    std::string _type;
    std::optional<rt::SoundTransform> _transform;
    rt::AudioEngine* _engine;
    core::FrameTicker& _ticker;
    std::shared_ptr<rt::SoundChannel> _channel;
    double _startMs = 0;
    double _pausedAt = -1;
    int _loopsLeft = 0;
    // Loops to start from the original offset once the resumed rest of a loop ends.
    int _pendingLoops = -1;
    bool _muted = false;
    double _lastPosition = 0;
    bool _removal = false;
    std::optional<double> _fadeStart;
    double _fadeFrom = 1;
    rt::Subscription _frames;
    rt::LifeToken _life;
};

}  // namespace tarnwick::sound

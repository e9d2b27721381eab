#pragma once

// Sound output: the mixer behind SDL's audio device. `openDevice` opens the default device with
// stereo float output and a callback that mixes under SDL's device lock (the only other thread in
// the client is SDL's audio thread, and it touches nothing but the mixer). Without a device (not
// opened, or SDL has none) sounds still "play": `mix` pulls frames by hand, which is what headless
// tests do, so positions, loops and completion are exact and deterministic.
//
// `play` returns a channel, or none when every voice is busy. `poll()` is called once a frame from
// the frame loop and delivers completion callbacks there; a callback may play or stop sounds.

#include "runtime/audio/AudioMixer.h"
#include "runtime/audio/Sound.h"
#include "runtime/audio/SoundChannel.h"
#include "runtime/audio/SoundTransform.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {

class AudioEngine {
public:
    static constexpr int DEVICE_BUFFER_FRAMES = 1024;

    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // True when a device is open; on failure `lastError()` says why and sounds mix only by hand.
    bool openDevice();
    void closeDevice();
    bool hasDevice() const;
    const std::string& lastError() const { return _lastError; }

    std::shared_ptr<SoundChannel> play(std::shared_ptr<const Sound> sound, double startMs = 0,
                                       int64_t loops = 0, SoundTransform transform = {});
    void stopAll();
    size_t activeChannels() const;

    // Delivers completion of channels whose sounds ended since the last poll.
    void poll();
    // Mixes `frames` stereo frames into `out` as the device would (locks when a device is open).
    void mix(float* out, size_t frames);

private:
    std::shared_ptr<SoundChannel::EngineState> _state;
    std::string _lastError;
};

}  // namespace rt

#pragma once

// One playing instance of a sound, handed out by `AudioEngine::play`. Its position, transform and
// stop act on the mixer at once (under the device lock). When the sound ends by itself the engine's
// `poll()` on the main thread calls the completion callback once; a stopped channel never completes.
// The channel keeps playing if its handle is dropped, and outliving the engine is harmless: it then
// reports its last position and does nothing.

#include "runtime/audio/SoundTransform.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace rt {

class AudioEngine;

class SoundChannel {
public:
    // The playhead inside the sound in milliseconds; after the end or a stop, where it was then.
    double position() const;
    // Sounding now: not ended, stopped or paused.
    bool isPlaying() const;
    // Loops still to play after the current pass (0 once ended or stopped).
    int64_t remainingLoops() const;
    // Holds the sound where it is, with its loops and transform, until `resume`.
    void pause();
    void resume();
    bool isPaused() const { return _paused && !_ended; }
    void stop();
    // As it plays: clamped (see SoundTransform).
    const SoundTransform& soundTransform() const { return _transform; }
    void setSoundTransform(SoundTransform transform);
    // Called once, from `AudioEngine::poll`, when the sound ends by itself.
    void setOnSoundComplete(std::function<void()> callback) { _onComplete = std::move(callback); }

    // The engine's shared state, opaque outside it.
    struct EngineState;

private:
    friend class AudioEngine;
    SoundChannel(std::weak_ptr<EngineState> engine, uint64_t voice, SoundTransform transform, double length)
        : _engine(std::move(engine)), _voice(voice), _transform(transform), _length(length) {}

    std::weak_ptr<EngineState> _engine;
    uint64_t _voice;
    SoundTransform _transform;
    double _length;
    mutable double _lastPosition = 0;
    bool _ended = false;
    bool _paused = false;
    std::function<void()> _onComplete;
};

}  // namespace rt

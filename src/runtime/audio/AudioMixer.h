#pragma once

// The mixing core: a set of voices, each a sound played from a start position with a number of
// loops and a transform, mixed into interleaved stereo float frames. It knows nothing of devices or
// threads; `AudioEngine` calls `mix` from the device callback under the device lock and everything
// else from the main thread under the same lock, and tests call `mix` on a buffer directly.
//
// A voice plays from its start frame to the end of the sound, then goes back to the start frame
// `loops` more times (0 plays once). When it ends by itself its id is queued for `takeFinished`;
// stopping it queues nothing. A start at or past the end ends the voice on the next mix. Pausing
// keeps a voice where it is until it is resumed. Transforms are clamped (see SoundTransform) and
// the mix is kept in [-1, 1] with no NaN, whatever the callers and the sounds hold.

#include "runtime/audio/Sound.h"
#include "runtime/audio/SoundTransform.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace rt {

class AudioMixer {
public:
    using VoiceId = uint64_t;
    static constexpr size_t MAX_VOICES = 32;

    AudioMixer();

    // 0 when every voice is busy.
    VoiceId start(std::shared_ptr<const Sound> sound, double startMs, int64_t loops,
                  SoundTransform transform);
    bool stop(VoiceId id);
    void stopAll();
    bool setTransform(VoiceId id, SoundTransform transform);
    // A paused voice keeps its place, loops and transform and adds nothing to the mix.
    bool setPaused(VoiceId id, bool paused);
    // The playhead inside the sound, in milliseconds; none for a voice that is gone.
    std::optional<double> position(VoiceId id) const;
    // Loops still to play after the current pass; none for a voice that is gone.
    std::optional<int64_t> remainingLoops(VoiceId id) const;
    bool isActive(VoiceId id) const;
    size_t activeCount() const { return _voices.size(); }

    // Overwrites `frames` stereo frames of `out` (2 * frames floats) with the mix, clamped to [-1, 1].
    void mix(float* out, size_t frames);
    // Voices that ended by themselves since the last call, in the order they ended.
    std::vector<VoiceId> takeFinished();

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const Sound> sound;
        size_t startFrame;
        size_t cursor;
        int64_t loopsLeft;
        SoundTransform transform;
        bool paused = false;
    };
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;

    std::vector<Voice> _voices;
    std::vector<VoiceId> _finished;
    VoiceId _nextId = 1;
};

}  // namespace rt

/*
 * Turns a list of voices into one block of stereo floats. `start` clamps what the caller gives and
 * appends a voice; `mix` walks the list in order, moves each unpaused cursor forward and adds its
 * samples. A voice that runs out is marked by `loopsLeft` = -1 and removed before `mix` returns,
 * its id going to `_finished` until `takeFinished` collects it. There is no locking here, so
 * callers must keep other calls out while `mix` runs.
 */
#include "runtime/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace rt {

AudioMixer::AudioMixer() {
    _voices.reserve(MAX_VOICES);
    // Room for 128 waiting ids, so `mix` seldom has to allocate when it queues one.
    _finished.reserve(MAX_VOICES * 4);
}

AudioMixer::VoiceId AudioMixer::start(std::shared_ptr<const Sound> sound, double startMs, int64_t loops,
                                      SoundTransform transform) {
    // Ids count up from 1, so 0 can stand for "not started".
    if (!sound || _voices.size() >= MAX_VOICES) return 0;
    size_t startFrame = Sound::msToFrames(startMs);
    VoiceId id = _nextId++;
    // Negative loops become 0 because a negative `loopsLeft` is the mark of an ended voice. The
    // cursor may start beyond the sound's last frame.
    _voices.push_back({id, std::move(sound), startFrame, startFrame, std::max<int64_t>(loops, 0),
                       transform.clamped(), false});
    return id;
}

AudioMixer::Voice* AudioMixer::find(VoiceId id) {
    for (auto& voice : _voices)
        if (voice.id == id) return &voice;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::find(VoiceId id) const {
    for (const auto& voice : _voices)
        if (voice.id == id) return &voice;
    return nullptr;
}

bool AudioMixer::stop(VoiceId id) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [id](const Voice& v) { return v.id == id; });
    if (it == _voices.end()) return false;
    _voices.erase(it);
    return true;
}

void AudioMixer::stopAll() {
    _voices.clear();
}

bool AudioMixer::setTransform(VoiceId id, SoundTransform transform) {
    Voice* voice = find(id);
    if (voice == nullptr) return false;
    voice->transform = transform.clamped();
    return true;
}

bool AudioMixer::setPaused(VoiceId id, bool paused) {
    Voice* voice = find(id);
    if (voice == nullptr) return false;
    voice->paused = paused;
    return true;
}

std::optional<double> AudioMixer::position(VoiceId id) const {
    const Voice* voice = find(id);
    if (voice == nullptr) return std::nullopt;
    // The cursor can lie past the end after a late start; a one-second sound started at 5000 ms
    // reports 1000.
    return Sound::framesToMs(std::min(voice->cursor, voice->sound->frames()));
}

std::optional<int64_t> AudioMixer::remainingLoops(VoiceId id) const {
    const Voice* voice = find(id);
    if (voice == nullptr) return std::nullopt;
    return std::max<int64_t>(voice->loopsLeft, 0);
}

bool AudioMixer::isActive(VoiceId id) const {
    return find(id) != nullptr;
}

void AudioMixer::mix(float* out, size_t frames) {
    std::fill(out, out + frames * Sound::CHANNELS, 0.0f);
    for (auto& voice : _voices) {
        if (voice.paused) continue;
        const size_t total = voice.sound->frames();
        const int16_t* src = voice.sound->samples().data();
        const size_t stride = static_cast<size_t>(voice.sound->channels());
        const double volume = voice.transform.volume;
        const double pan = voice.transform.pan;
        // The gains take the samples' scale to -1..1 along.
        const auto left = static_cast<float>(volume * (pan > 0 ? 1.0 - pan : 1.0)) * Sound::SAMPLE_SCALE;
        // At volume 0.8 and pan 0.5 the left gain is 0.4 and the right 0.8, before the sample
        // scale; panning only lowers the far side.
        const auto right = static_cast<float>(volume * (pan < 0 ? 1.0 + pan : 1.0)) * Sound::SAMPLE_SCALE;
        size_t done = 0;
        while (done < frames) {
            if (voice.cursor >= total) {
                // A start past the end cannot loop: it would never produce a frame.
                if (voice.loopsLeft > 0 && voice.startFrame < total) {
                    --voice.loopsLeft;
                    voice.cursor = voice.startFrame;
                } else {
                    voice.loopsLeft = -1;  // ended
                    break;
                }
            }
            // At least 1 here, so the loop advances. With 100 frames, start frame 40, one loop and
            // a 256-frame buffer, the passes give 60 and 60 frames, then the voice ends and 136
            // frames get nothing from it.
            size_t n = std::min(frames - done, total - voice.cursor);
            const int16_t* in = src + voice.cursor * stride;
            float* dst = out + done * Sound::CHANNELS;
            if (stride == 1) {
                for (size_t i = 0; i < n; ++i) {
                    const auto s = static_cast<float>(in[i]);
                    dst[2 * i] += s * left;
                    dst[2 * i + 1] += s * right;
                }
            } else {
                for (size_t i = 0; i < n; ++i) {
                    dst[2 * i] += static_cast<float>(in[2 * i]) * left;
                    dst[2 * i + 1] += static_cast<float>(in[2 * i + 1]) * right;
                }
            }
            voice.cursor += n;
            done += n;
        }
        // A last pass that ends exactly with the buffer is finished now, not one `mix` later. With
        // loops left, the voice stays and wraps on the next call.
        if (voice.cursor >= total && voice.loopsLeft == 0) voice.loopsLeft = -1;
    }
    // A sample that is not a number (a broken decode) must not reach the device either.
    for (size_t i = 0; i < frames * Sound::CHANNELS; ++i)
        out[i] = std::isnan(out[i]) ? 0.0f : std::clamp(out[i], -1.0f, 1.0f);
    // Erasing waits until here so that the mixing loop's iteration stays valid.
    for (auto it = _voices.begin(); it != _voices.end();) {
        if (it->loopsLeft < 0) {
            _finished.push_back(it->id);
            it = _voices.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<AudioMixer::VoiceId> AudioMixer::takeFinished() {
    std::vector<VoiceId> out;
    out.swap(_finished);
    // The swap gave the reserved storage away with the ids, so the new queue needs its own.
    _finished.reserve(MAX_VOICES * 4);
    return out;
}

}  // namespace rt

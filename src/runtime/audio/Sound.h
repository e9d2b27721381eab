#pragma once

// A decoded sound: interleaved stereo 32-bit float samples at the mixer's rate (44 100 Hz), made
// from WAV bytes (any format SDL reads: PCM 8/16/24/32-bit, float, IMA ADPCM, A-law, mu-law) or MP3
// bytes (libmpg123), converted once at load with SDL_AudioCVT, so that mixing is a plain copy with
// gain. Input and output sizes are
// bounded; a corrupt or oversized file throws `SoundError` naming the sound. Immutable once made,
// so one sound is shared by every channel that plays it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt {

class SoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Sound {
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int CHANNELS = 2;
    static constexpr size_t MAX_INPUT_BYTES = size_t{64} << 20;
    static constexpr size_t MAX_FRAMES = size_t{SAMPLE_RATE} * 60 * 10;  // ten minutes

    static std::shared_ptr<const Sound> fromWav(std::span<const uint8_t> bytes, std::string name = "<wav>");
    static std::shared_ptr<const Sound> fromMp3(std::span<const uint8_t> bytes, std::string name = "<mp3>");
    // WAV when the bytes start as a RIFF/WAVE file, else MP3.
    static std::shared_ptr<const Sound> fromBytes(std::span<const uint8_t> bytes,
                                                  std::string name = "<sound>");
    // Interleaved stereo frames already at SAMPLE_RATE (tests and generated tones).
    static std::shared_ptr<const Sound> fromFrames(std::vector<float> interleavedStereo,
                                                   std::string name = "");

    const std::string& name() const { return _name; }
    size_t frames() const { return _samples.size() / CHANNELS; }
    // Length in milliseconds.
    double length() const { return static_cast<double>(frames()) * 1000.0 / SAMPLE_RATE; }
    const std::vector<float>& samples() const { return _samples; }

    static size_t msToFrames(double ms);
    static double framesToMs(size_t frames) { return static_cast<double>(frames) * 1000.0 / SAMPLE_RATE; }

private:
    Sound(std::vector<float> samples, std::string name)
        : _name(std::move(name)), _samples(std::move(samples)) {}

    std::string _name;
    std::vector<float> _samples;
};

}  // namespace rt

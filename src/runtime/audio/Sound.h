#pragma once

// A decoded sound: interleaved signed 16-bit samples at the mixer's rate (44 100 Hz), one channel
// for a mono source (heard alike on both sides) and two otherwise, made from WAV bytes (any format
// SDL reads: PCM 8/16/24/32-bit, float, IMA ADPCM, A-law, mu-law) or MP3 bytes (libmpg123),
// converted once at load with SDL_AudioCVT (sources of more channels are mixed down to two); the
// mixer scales them to float as it mixes. Input and output sizes are bounded; a corrupt or oversized
// file throws `SoundError` naming the sound. Immutable once made, so one sound is shared by every
// channel that plays it.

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
    // The mixer's output: stereo.
    static constexpr int CHANNELS = 2;
    // A stored sample times this is its value in -1..1.
    static constexpr float SAMPLE_SCALE = 1.0f / 32768.0f;
    static constexpr size_t MAX_INPUT_BYTES = size_t{64} << 20;
    static constexpr size_t MAX_FRAMES = size_t{SAMPLE_RATE} * 60 * 10;  // ten minutes

    static std::shared_ptr<const Sound> fromWav(std::span<const uint8_t> bytes, std::string name = "<wav>");
    static std::shared_ptr<const Sound> fromMp3(std::span<const uint8_t> bytes, std::string name = "<mp3>");
    // WAV when the bytes start as a RIFF/WAVE file, else MP3.
    static std::shared_ptr<const Sound> fromBytes(std::span<const uint8_t> bytes,
                                                  std::string name = "<sound>");
    // Interleaved stereo frames already at SAMPLE_RATE (tests and generated tones), in -1..1: kept
    // to 16 bits, what is not a number as silence.
    static std::shared_ptr<const Sound> fromFrames(std::vector<float> interleavedStereo,
                                                   std::string name = "");

    const std::string& name() const { return _name; }
    // 1 or 2.
    int channels() const { return _channels; }
    size_t frames() const { return _samples.size() / static_cast<size_t>(_channels); }
    // Length in milliseconds.
    double length() const { return static_cast<double>(frames()) * 1000.0 / SAMPLE_RATE; }
    // channels() samples a frame.
    const std::vector<int16_t>& samples() const { return _samples; }
    // One side of a frame (0 left, 1 right) in -1..1; both sides of a mono frame are its one sample.
    float sample(size_t frame, int side) const {
        return static_cast<float>(
                   _samples[frame * static_cast<size_t>(_channels) + (_channels == 2 && side == 1 ? 1 : 0)]) *
               SAMPLE_SCALE;
    }

    static size_t msToFrames(double ms);
    static double framesToMs(size_t frames) { return static_cast<double>(frames) * 1000.0 / SAMPLE_RATE; }

private:
    Sound(std::vector<int16_t> samples, int channels, std::string name)
        : _name(std::move(name)), _channels(channels), _samples(std::move(samples)) {}

    std::string _name;
    int _channels = CHANNELS;
    std::vector<int16_t> _samples;
};

}  // namespace rt

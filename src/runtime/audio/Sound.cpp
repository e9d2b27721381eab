#include "runtime/audio/Sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt {

size_t Sound::msToFrames(double ms) {
    if (!(ms > 0)) return 0;
    double frames = std::floor(ms * SAMPLE_RATE / 1000.0 + 1e-6);
    if (frames >= static_cast<double>(MAX_FRAMES)) return MAX_FRAMES;
    return static_cast<size_t>(frames);
}

std::shared_ptr<const Sound> Sound::fromFrames(std::vector<float> interleavedStereo, std::string name) {
    if (interleavedStereo.size() % CHANNELS != 0)
        throw SoundError("[Sound] " + name + ": odd number of samples for stereo frames");
    if (interleavedStereo.size() / CHANNELS > MAX_FRAMES) throw SoundError("[Sound] " + name + ": too long");
    return std::shared_ptr<const Sound>(new Sound(std::move(interleavedStereo), std::move(name)));
}

std::shared_ptr<const Sound> Sound::fromWav(std::span<const uint8_t> bytes, std::string name) {
    std::string where = "[Sound] " + name + ": ";
    if (bytes.empty()) throw SoundError(where + "no data");
    if (bytes.size() > MAX_INPUT_BYTES) throw SoundError(where + "file too large");

    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) throw SoundError(where + SDL_GetError());
    SDL_AudioSpec spec{};
    Uint8* pcm = nullptr;
    Uint32 pcmLen = 0;
    if (SDL_LoadWAV_RW(rw, 1, &spec, &pcm, &pcmLen) == nullptr)
        throw SoundError(where + "not a readable WAV file: " + SDL_GetError());
    std::unique_ptr<Uint8, void (*)(Uint8*)> pcmGuard(pcm, SDL_FreeWAV);

    if (spec.channels < 1 || spec.channels > 8 || spec.freq < 1000 || spec.freq > 384000)
        throw SoundError(where + "unsupported channel count or rate");
    size_t inFrameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    if (inFrameBytes == 0) throw SoundError(where + "unsupported sample format");
    double outFrames = static_cast<double>(pcmLen / inFrameBytes) * SAMPLE_RATE / spec.freq;
    if (outFrames > static_cast<double>(MAX_FRAMES)) throw SoundError(where + "too long");

    SDL_AudioCVT cvt;
    int built =
        SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, CHANNELS, SAMPLE_RATE);
    if (built < 0) throw SoundError(where + "cannot convert: " + SDL_GetError());
    Uint32 whole = pcmLen - pcmLen % static_cast<Uint32>(inFrameBytes);
    std::vector<Uint8> work(static_cast<size_t>(whole) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    if (whole > 0) std::memcpy(work.data(), pcm, whole);
    size_t outBytes = whole;
    if (built == 1) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(whole);
        if (SDL_ConvertAudio(&cvt) != 0) throw SoundError(where + "cannot convert: " + SDL_GetError());
        outBytes = static_cast<size_t>(cvt.len_cvt);
    }
    std::vector<float> samples(outBytes / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    samples.resize(samples.size() - samples.size() % CHANNELS);
    return std::shared_ptr<const Sound>(new Sound(std::move(samples), std::move(name)));
}

}  // namespace rt

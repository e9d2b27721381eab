/*
 * Brings WAV, MP3 or raw float input to 16-bit samples at one rate. `fromBytes` picks the decoder;
 * `fromWav` checks the chunk headers before SDL decodes, while `fromMp3` drains mpg123 into a
 * float buffer. Both then go through `toMixerFormat`, which bounds the length, resamples and trims
 * to whole frames. `fromFrames` skips that path and only quantises. Failures throw `SoundError`,
 * so a `Sound` exists only once its samples are complete.
 */
#include "runtime/audio/Sound.h"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt {

size_t Sound::msToFrames(double ms) {
    // Written as a negation so that NaN gives 0 along with zero and negative times.
    if (!(ms > 0)) return 0;
    // The small addend lets a time made by `framesToMs` return to its own frame when rounding
    // leaves it just below a whole number; without it the floor could lose one. 500 ms gives
    // 22050.
    double frames = std::floor(ms * SAMPLE_RATE / 1000.0 + 1e-6);
    // Compared as doubles before the cast, since converting a value too large for `size_t` is
    // undefined; infinity ends here as well.
    if (frames >= static_cast<double>(MAX_FRAMES)) return MAX_FRAMES;
    return static_cast<size_t>(frames);
}

std::shared_ptr<const Sound> Sound::fromFrames(std::vector<float> interleavedStereo, std::string name) {
    if (interleavedStereo.size() % CHANNELS != 0)
        throw SoundError("[Sound] " + name + ": odd number of samples for stereo frames");
    if (interleavedStereo.size() / CHANNELS > MAX_FRAMES) throw SoundError("[Sound] " + name + ": too long");
    std::vector<int16_t> samples(interleavedStereo.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        float v = interleavedStereo[i];
        if (std::isnan(v)) v = 0;
        // 0.5 becomes 16384 and -1.0 becomes -32768, but 1.0 would be 32768, one more than 16 bits
        // hold, so it is clamped to 32767.
        samples[i] = static_cast<int16_t>(std::clamp(std::lround(v * 32768.0f), -32768L, 32767L));
    }
    // The constructor is private, so `make_shared` cannot reach it and the object is created with
    // `new`.
    return std::shared_ptr<const Sound>(new Sound(std::move(samples), CHANNELS, std::move(name)));
}

namespace {

struct Converted {
    std::vector<int16_t> samples;
    int channels = Sound::CHANNELS;
};

// Converts whole frames of `pcm` to interleaved 16-bit samples at the mixer's rate: mono stays mono,
// anything else becomes stereo.
Converted toMixerFormat(const std::string& where, SDL_AudioFormat format, int channels, int rate,
                        const uint8_t* pcm, size_t pcmLen) {
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000)
        throw SoundError(where + "unsupported channel count or rate");
    size_t inFrameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<size_t>(channels);
    if (inFrameBytes == 0) throw SoundError(where + "unsupported sample format");
    // Estimates the output length before anything is allocated: 22050 input frames at 22050 Hz
    // count as 44100. The division drops a partial last frame.
    double outFrames = static_cast<double>(pcmLen / inFrameBytes) * Sound::SAMPLE_RATE / rate;
    if (outFrames > static_cast<double>(Sound::MAX_FRAMES)) throw SoundError(where + "too long");
    // With 4-byte frames, 1003 bytes are cut to 1000, so the converter never sees part of a frame.
    size_t whole = pcmLen - pcmLen % inFrameBytes;
    // `cvt.len` is an int, and the converter's buffer may be several times the input, so the limit
    // sits well below the int maximum.
    if (whole > static_cast<size_t>(INT32_MAX / 16)) throw SoundError(where + "too long");

    const int outChannels = channels == 1 ? 1 : Sound::CHANNELS;
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                  static_cast<Uint8>(outChannels), Sound::SAMPLE_RATE);
    if (built < 0) throw SoundError(where + "cannot convert: " + SDL_GetError());
    // SDL converts in place and may need `len_mult` times the input while it works, so the buffer
    // is sized for that and not for the result.
    std::vector<Uint8> work(whole * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    if (whole > 0) std::memcpy(work.data(), pcm, whole);
    size_t outBytes = whole;
    // 1 means a conversion is needed; 0 means the input already has the target format, and the
    // copied bytes are used as they are.
    if (built == 1) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(whole);
        if (SDL_ConvertAudio(&cvt) != 0) throw SoundError(where + "cannot convert: " + SDL_GetError());
        outBytes = static_cast<size_t>(cvt.len_cvt);
    }
    Converted out;
    out.channels = outChannels;
    out.samples.resize(outBytes / sizeof(int16_t));
    if (!out.samples.empty())
        std::memcpy(out.samples.data(), work.data(), out.samples.size() * sizeof(int16_t));
    // `Sound::frames` and the mixer count in whole frames, so a leftover single sample of a stereo
    // result is dropped.
    out.samples.resize(out.samples.size() - out.samples.size() % static_cast<size_t>(outChannels));
    return out;
}

uint32_t le32(const uint8_t* p) {
    // Built from single bytes, so neither the host's byte order nor alignment matters: 44 AC 00 00
    // gives 0xAC44, which is 44100.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Walks the RIFF chunks up to the sound data before SDL reads the file: SDL allocates whatever a
// chunk header claims. Every chunk up to the data must fit in the file, and the data must fit in the
// frame budget at the mixer's rate.
void checkWavChunks(const std::string& where, std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw SoundError(where + "not a RIFF WAVE file");
    bool haveFormat = false;
    uint32_t channels = 0, rate = 0, bits = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* id = bytes.data() + pos;
        size_t body = pos + 8;
        uint32_t length = le32(id + 4);
        // The loop condition keeps `body` within the file, so this subtraction cannot wrap, and
        // comparing this way avoids adding an untrusted length to a position.
        if (length > bytes.size() - body)
            throw SoundError(where + "a chunk of " + std::to_string(length) +
                             " bytes is longer than the file");
        // The fields read below end at byte 16 of the body, hence the minimum length. A data chunk
        // met before any format chunk is stepped over like an unknown one.
        if (std::memcmp(id, "fmt ", 4) == 0 && length >= 16) {
            haveFormat = true;
            channels = le16(bytes.data() + body + 2);
            rate = le32(bytes.data() + body + 4);
            bits = le16(bytes.data() + body + 14);
        } else if (std::memcmp(id, "data", 4) == 0 && haveFormat) {
            // Compressed formats give their bits per coded sample: an upper bound of the frames.
            if (channels > 0 && bits > 0 && rate > 0) {
                // For 16-bit stereo, 176400 bytes give 176400 * 8 / 32 = 44100 frames, which the
                // next line scales to the mixer's rate.
                double frames = static_cast<double>(length) * 8.0 / (static_cast<double>(bits) * channels);
                if (frames * Sound::SAMPLE_RATE / rate > static_cast<double>(Sound::MAX_FRAMES))
                    throw SoundError(where + "too long");
            }
            return;
        }
        // RIFF pads chunks to an even size, so a length of 5 moves on by 6 after the header.
        pos = body + length + (length & 1u);
    }
    throw SoundError(where + (haveFormat ? "no sound data" : "no format chunk"));
}

// Frees the decoder on every way out of `fromMp3`, including the throws in the middle of decoding.
struct Mpg123Handle {
    mpg123_handle* handle = nullptr;
    ~Mpg123Handle() {
        if (handle != nullptr) mpg123_delete(handle);
    }
};

}  // namespace

std::shared_ptr<const Sound> Sound::fromWav(std::span<const uint8_t> bytes, std::string name) {
    std::string where = "[Sound] " + name + ": ";
    if (bytes.empty()) throw SoundError(where + "no data");
    // This bound also makes the cast to int for SDL's reader below lossless.
    if (bytes.size() > MAX_INPUT_BYTES) throw SoundError(where + "file too large");
    checkWavChunks(where, bytes);

    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) throw SoundError(where + SDL_GetError());
    SDL_AudioSpec desc{};
    Uint8* pcm = nullptr;
    Uint32 pcmLen = 0;
    // The 1 has SDL close `rw` itself, on failure too, so it must not be closed again here.
    if (SDL_LoadWAV_RW(rw, 1, &desc, &pcm, &pcmLen) == nullptr)
        throw SoundError(where + "not a readable WAV file: " + SDL_GetError());
    // `toMixerFormat` may throw, so SDL's buffer gets an owner first.
    std::unique_ptr<Uint8, void (*)(Uint8*)> pcmGuard(pcm, SDL_FreeWAV);
    auto converted = toMixerFormat(where, desc.format, desc.channels, desc.freq, pcm, pcmLen);
    return std::shared_ptr<const Sound>(
        new Sound(std::move(converted.samples), converted.channels, std::move(name)));
}

std::shared_ptr<const Sound> Sound::fromMp3(std::span<const uint8_t> bytes, std::string name) {
    std::string where = "[Sound] " + name + ": ";
    if (bytes.empty()) throw SoundError(where + "no data");
    if (bytes.size() > MAX_INPUT_BYTES) throw SoundError(where + "file too large");

    // Runs once per process and keeps its result: if it fails, later calls throw as well.
    static const bool initialised = mpg123_init() == MPG123_OK;
    if (!initialised) throw SoundError(where + "no MP3 decoder");
    int err = MPG123_OK;
    Mpg123Handle mh;
    mh.handle = mpg123_new(nullptr, &err);
    if (mh.handle == nullptr) throw SoundError(where + "no MP3 decoder: " + mpg123_plain_strerror(err));
    mpg123_param(mh.handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Decode straight to float, at the stream's own rate and channel count.
    mpg123_format_none(mh.handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    // With the format table emptied above, only 32-bit float is allowed again at each supported
    // rate, which is what lets the samples be passed on as `AUDIO_F32SYS`.
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(mh.handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open_feed(mh.handle) != MPG123_OK) throw SoundError(where + "cannot start decoding");

    long rate = 0;
    int channels = 0, encoding = 0;
    std::vector<uint8_t> pcm;
    const size_t maxPcm = MAX_FRAMES * sizeof(float) * 2 * 4;  // generous: rates up to 4x ours
    std::vector<uint8_t> chunk(64 * 1024);
    const unsigned char* in = bytes.data();
    size_t inSize = bytes.size();
    bool frameSeen = false;
    while (true) {
        size_t got = 0;
        int ret = mpg123_decode(mh.handle, in, inSize, chunk.data(), chunk.size(), &got);
        in = nullptr;
        // The whole input goes in with the first call; later calls pass nothing and only drain
        // what the decoder still holds.
        inSize = 0;
        if (ret == MPG123_NEW_FORMAT) {
            mpg123_getformat(mh.handle, &rate, &channels, &encoding);
            frameSeen = true;
        }
        // Output is kept before the status is examined, because the call that reports the end may
        // also deliver samples.
        if (got > 0) {
            pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + static_cast<long>(got));
            if (pcm.size() > maxPcm) throw SoundError(where + "too long");
        }
        // Since no more input follows, "need more" is the normal end of the stream.
        if (ret == MPG123_NEED_MORE || ret == MPG123_DONE) break;
        if (ret == MPG123_ERR)
            throw SoundError(where + "not a readable MP3 file: " + mpg123_strerror(mh.handle));
    }
    if (!frameSeen || rate == 0 || channels == 0)
        throw SoundError(where + "not a readable MP3 file: no audio frame");
    auto converted =
        toMixerFormat(where, AUDIO_F32SYS, channels, static_cast<int>(rate), pcm.data(), pcm.size());
    return std::shared_ptr<const Sound>(
        new Sound(std::move(converted.samples), converted.channels, std::move(name)));
}

std::shared_ptr<const Sound> Sound::fromBytes(std::span<const uint8_t> bytes, std::string name) {
    // The size test comes first so that short input is not read past its end. Whatever lacks the
    // header goes to the MP3 decoder, so errors for unknown data speak of MP3.
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        return fromWav(bytes, std::move(name));
    return fromMp3(bytes, std::move(name));
}

}  // namespace rt

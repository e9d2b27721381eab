/*
 * Decodes WAV and MP3 bytes into Sound objects, checks their frames, length, channels and levels,
 * and plays one through AudioMixer. The WAV input is built in memory by wav16, whose header fields
 * sit at fixed offsets, so the damage tests can patch single bytes or chunk lengths of a good
 * file. The rows with damaged input must end in a SoundError, which is then checked for the file
 * name or for the kind of damage. The MP3 input is a tone shared through a helper header.
 */
#include "runtime/audio/Sound.h"

#include "runtime/audio/AudioMixer.h"
#include "runtime/audio/ToneMp3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt {
namespace {

// Low byte first, as RIFF numbers are little-endian: 0x01020304 is appended as 04 03 02 01.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// A 16-bit PCM WAV file.
std::vector<uint8_t> wav16(int rate, int channels, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF length leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. With 100 mono samples the field holds 236 and the file is 244
    // bytes long.
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    // Tag 1 means PCM. It lands at offset 20 and the channel count at offset 22, which the
    // corruption test relies on.
    put16(out, 1);
    put16(out, static_cast<uint16_t>(channels));
    put32(out, static_cast<uint32_t>(rate));
    put32(out, static_cast<uint32_t>(rate * channels * 2));
    put16(out, static_cast<uint16_t>(channels * 2));
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    // The cast keeps the two's complement bits: -8192 becomes 0xE000 and is written as 00 E0.
    for (auto s : samples) put16(out, static_cast<uint16_t>(s));
    return out;
}

TEST(Sound, DecodesWavTo16BitAtTheMixerRateKeepingMonoMono) {
    // 4410 frames at 44100 Hz last 100 ms. Samples are scaled by 32768, so 16384 reads back as 0.5
    // and -8192 as -0.25; the differing sides would also reveal swapped channels.
    std::vector<int16_t> stereo;
    for (int i = 0; i < 4410; ++i) {
        stereo.push_back(16384);
        stereo.push_back(-8192);
    }
    auto sound = Sound::fromWav(wav16(44100, 2, stereo), "tone.wav");
    ASSERT_EQ(sound->frames(), 4410u);
    EXPECT_NEAR(sound->length(), 100.0, 1e-9);
    EXPECT_EQ(sound->channels(), 2);
    EXPECT_EQ(sound->samples().size(), 2 * 4410u) << "16-bit stereo: two samples a frame";
    EXPECT_NEAR(sound->sample(0, 0), 0.5f, 1e-4);
    EXPECT_NEAR(sound->sample(0, 1), -0.25f, 1e-4);

    std::vector<int16_t> mono(22050, 8192);
    auto resampled = Sound::fromWav(wav16(22050, 1, mono), "mono.wav");
    EXPECT_NEAR(resampled->length(), 1000.0, 5.0) << "a mono 22.05 kHz second must stay a second long";
    EXPECT_EQ(resampled->channels(), 1) << "a mono source is kept as one channel";
    EXPECT_EQ(resampled->samples().size(), resampled->frames());
    // The level is read in the middle, away from the edges where resampling may disturb a constant
    // signal.
    const size_t middle = resampled->frames() / 2;
    EXPECT_NEAR(resampled->sample(middle, 0), 0.25f, 1e-3);
    EXPECT_NEAR(resampled->sample(middle, 1), 0.25f, 1e-3) << "mono must reach both sides";
}

// The mixer reads a mono sound's one sample for both sides, through the volume and the pan.
TEST(Sound, AMonoSoundMixesOnBothSidesThroughItsTransform) {
    auto mono = Sound::fromWav(wav16(44100, 1, std::vector<int16_t>(64, 16384)), "mono.wav");
    ASSERT_EQ(mono->channels(), 1);
    // The pan lowers only the side it moves away from: at 0.5 the left is 0.5 * (1 - 0.5) = 0.25
    // while the right stays 0.5, and at -1 the right is silent.
    const struct {
        const char* name;
        SoundTransform transform;
        float left, right;
    } rows[] = {
        {"centre", {1, 0}, 0.5f, 0.5f},
        {"half volume", {0.5, 0}, 0.25f, 0.25f},
        {"panned right", {1, 0.5}, 0.25f, 0.5f},
        {"panned left", {1, -1}, 0.5f, 0.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AudioMixer mixer;
        mixer.start(mono, 0, 0, row.transform);
        // The buffer is six frames longer than the 64-frame sound and starts at 9, so the mixer
        // has to overwrite it, and the silent tail can't be mistaken for untouched memory.
        std::vector<float> out(2 * 70, 9.0f);
        mixer.mix(out.data(), 70);
        EXPECT_FLOAT_EQ(out[0], row.left);
        EXPECT_FLOAT_EQ(out[1], row.right);
        EXPECT_FLOAT_EQ(out[2 * 63], row.left) << "the last frame";
        EXPECT_EQ(out[2 * 64], 0.0f) << "silence after the end";
        // The sound ran out inside this single mix call, so it must already be listed as finished.
        EXPECT_EQ(mixer.takeFinished().size(), 1u);
    }
}

TEST(Sound, CorruptWavFilesFailWithTheirName) {
    auto good = wav16(44100, 1, std::vector<int16_t>(100, 1));
    auto badFormat = good;
    badFormat[20] = 0x77;  // unknown format tag
    auto noChannels = good;
    // Only the low byte needs clearing, since the high byte of a count of 1 is already zero.
    noChannels[22] = 0;
    std::vector<uint8_t> garbage(64, 0xAB);
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The cut header ends at byte 30, inside the format fields that run from offset 20 to 35.
    const std::vector<Row> rows{{"empty", {}},
                                {"garbage", garbage},
                                {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
                                {"unknown format", badFormat},
                                {"no channels", noChannels}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            Sound::fromWav(row.bytes, "bad.wav");
            ADD_FAILURE() << "a corrupt file was decoded";
        } catch (const SoundError& e) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            EXPECT_EQ(std::string(e.what()).rfind("[Sound] bad.wav: ", 0), 0u) << e.what();
        }
    }
}

// The file with `length` written over the length field of the chunk at `at`.
std::vector<uint8_t> withChunkLength(std::vector<uint8_t> bytes, size_t at, uint32_t length) {
    // The length follows the four-byte chunk id. The bytes were passed by value, so the caller's
    // good file stays intact for the next row.
    for (int i = 0; i < 4; ++i) bytes[at + 4 + i] = static_cast<uint8_t>(length >> (8 * i));
    return bytes;
}

// The file with an odd-sized LIST chunk (and its pad byte) inserted before the data chunk.
std::vector<uint8_t> withListBeforeData(std::vector<uint8_t> bytes) {
    // The declared length is 3 although 4 bytes follow, because RIFF doesn't count the pad byte. A
    // reader that skips just 3 would look for the next chunk one byte too early.
    std::vector<uint8_t> list{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where the format chunk ends, so the data chunk moves to 48.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    return bytes;
}

TEST(Sound, WavChunksAreCheckedAgainstTheFileBeforeDecoding) {
    auto good = wav16(44100, 1, std::vector<int16_t>(100, 1));
    const size_t fmtAt = 12, dataAt = 36;
    auto padded = withListBeforeData(good);
    EXPECT_EQ(Sound::fromWav(padded, "list.wav")->frames(), 100u) << "an odd chunk is followed after its pad";

    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* messagePart;
    };
    // 100 samples take 200 bytes, so 201 is the smallest possible lie. The huge lengths probe the
    // arithmetic: 44 + 0xFFFFFFF0 would wrap to 28 in 32 bits and seem to fit. In the padded file
    // dataAt points at the LIST chunk, so the bad length there belongs to a chunk that is merely
    // skipped.
    const std::vector<Row> rows{
        {"data claims 4 GB", withChunkLength(good, dataAt, 0xFFFFFFF0u), "longer than the file"},
        {"data one byte over", withChunkLength(good, dataAt, 201), "longer than the file"},
        {"format claims 4 GB", withChunkLength(good, fmtAt, 0xFFFFFFFFu), "longer than the file"},
        {"chunk before the data claims 4 GB", withChunkLength(padded, dataAt, 0x7FFFFFFFu),
         "longer than the file"},
        {"no data chunk", std::vector<uint8_t>(good.begin(), good.begin() + 36), "no sound data"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            Sound::fromWav(row.bytes, "bad.wav");
            ADD_FAILURE() << "a file that lies about its chunks was decoded";
        } catch (const SoundError& e) {
            EXPECT_NE(std::string(e.what()).find(row.messagePart), std::string::npos) << e.what();
        }
    }
}

TEST(Sound, DecodesMp3AndTellsFormatsApart) {
    const auto& mp3 = qlmtest::toneMp3();
    auto sound = Sound::fromMp3(mp3, "tone.mp3");
    // The encoder pads the start and the end by a few frames of its own.
    EXPECT_NEAR(sound->length(), 250.0, 80.0);
    float peak = 0;
    for (size_t i = 0; i < sound->frames(); ++i) {
        peak = std::max(peak, std::abs(sound->sample(i, 0)));
        EXPECT_FLOAT_EQ(sound->sample(i, 0), sound->sample(i, 1)) << "mono must reach both sides alike";
        // Stops at the first mismatch, so that one fault doesn't print a failure for each
        // remaining frame.
        if (sound->sample(i, 0) != sound->sample(i, 1)) break;
    }
    EXPECT_NEAR(peak, 12000.0 / 32768.0, 0.08) << "the tone must keep its loudness";

    // The name "x" has no extension, so the format has to be found from the bytes themselves. The
    // WAV has 441 frames at 44100 Hz, which is 10 ms.
    EXPECT_NEAR(Sound::fromBytes(mp3, "x")->length(), sound->length(), 1e-9);
    auto wav = wav16(44100, 1, std::vector<int16_t>(441, 100));
    EXPECT_NEAR(Sound::fromBytes(wav, "x")->length(), 10.0, 1e-9);
}

TEST(Sound, CorruptMp3FilesFailWithTheirName) {
    const auto& mp3 = qlmtest::toneMp3();
    std::vector<uint8_t> flipped(mp3);
    // XOR with a nonzero value surely changes each byte it touches; starting at index 0 also
    // damages the very first byte.
    for (size_t i = 0; i < flipped.size(); i += 7) flipped[i] ^= 0xA5;
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Row> rows{{"empty", {}},
                                {"text", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}},
                                {"zeros", std::vector<uint8_t>(4096, 0)},
                                {"first bytes only", std::vector<uint8_t>(mp3.begin(), mp3.begin() + 3)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            Sound::fromMp3(row.bytes, "bad.mp3");
            ADD_FAILURE() << "a corrupt file was decoded";
        } catch (const SoundError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("[Sound] bad.mp3: ", 0), 0u) << e.what();
        }
    }
    // Damaged frames may decode to noise or fail, but never crash.
    try {
        // Either a decoded sound or a SoundError passes; an exception of another type would escape
        // and fail the test.
        Sound::fromMp3(flipped, "flipped.mp3");
    } catch (const SoundError&) {
    }
}

}  // namespace
}  // namespace rt

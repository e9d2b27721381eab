/*
 * Synthesizes a table of short sounds and adds each as a mono 16-bit WAV file. compileSounds takes
 * the entries one by one; synthesizeWav computes the samples as doubles, then scales, clamps and
 * packs them behind a header. The noise restarts from a fixed seed on each call, so a sound does
 * not depend on its neighbours in the table.
 */
#include "SoundCompiler.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "ContentError.h"
#include "OutputTree.h"

namespace contentc {

namespace {

constexpr int RATE = 22050;

// WAV stores the low byte first; shifting gives that order on any host.
void put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 255);
    s += static_cast<char>(v >> 8);
}
void put32(std::string& s, uint32_t v) {
    put16(s, static_cast<uint16_t>(v & 0xffff));
    put16(s, static_cast<uint16_t>(v >> 16));
}

}  // namespace

std::string synthesizeWav(const std::string& kind, double f, int ms) {
    if (ms <= 0 || ms > 20000) throw std::invalid_argument("sound length must be 1 to 20000 ms");
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(f > 20 && f < 8000)) throw std::invalid_argument("sound frequency must be 20 to 8000 Hz");
    // Even 1 ms gives 22 samples, so the division by n below is never by zero.
    size_t n = static_cast<size_t>(RATE) * static_cast<size_t>(ms) / 1000;
    std::vector<double> v(n, 0.0);
    uint32_t seed = 22222;
    auto noise = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
    };
    const double tau = 2 * M_PI;
    double low = 0;
    // One period of the tone: 440 Hz gives 51 samples. It is filled for every kind, so the noise
    // of the others starts after these draws.
    std::vector<double> ring(static_cast<size_t>(RATE / f) + 1);
    for (double& r : ring) r = noise();
    for (size_t i = 0; i < n; ++i) {
        // t is in seconds and sets the pitch; u runs from 0 to 1 over the sound, so most envelopes
        // stretch with its length.
        double t = static_cast<double>(i) / RATE, u = static_cast<double>(i) / static_cast<double>(n);
        double s = 0;
        if (kind == "chime") {
            s = std::exp(-5 * u) * (std::sin(tau * f * t) + 0.4 * std::sin(tau * 2.01 * f * t));
        } else if (kind == "blip") {
            double ff = f * (1 + 0.5 * u);
            s = std::exp(-4 * u) * (std::sin(tau * ff * t) > 0 ? 0.5 : -0.5);
        } else if (kind == "click") {
            s = std::exp(-30 * u) * (0.6 * noise() + 0.4 * std::sin(tau * f * t));
        } else if (kind == "knock") {
            s = std::exp(-12 * u) * (std::sin(tau * f * t) + 0.3 * noise());
        } else if (kind == "swoosh") {
            // A low-pass filter: low carries over between samples and follows the noise slowly.
            low += 0.08 * (noise() - low);
            s = std::sin(M_PI * u) * low * 3;
        } else if (kind == "pluck") {
            size_t k = i % ring.size();
            size_t k2 = (i + 1) % ring.size();
            // Each pass averages neighbouring samples and keeps 0.994 of their level, so the tone
            // dulls and dies away.
            ring[k] = 0.497 * (ring[k] + ring[k2]);
            s = ring[k];
        } else if (kind == "hammer") {
            // The remainder restarts the decay at each third, giving three strokes.
            s = std::exp(-18 * std::fmod(u * 3, 1.0)) * (0.5 * noise() + std::sin(tau * f * t));
        } else if (kind == "voice") {
            double vib = f * (1 + 0.03 * std::sin(tau * 5 * t));
            double phase = std::fmod(vib * t, 1.0);
            s = std::sin(M_PI * u) * (2 * phase - 1) * 0.5 * (1 + 0.5 * std::sin(tau * 3 * t));
        } else if (kind == "sparkle") {
            int step = static_cast<int>(u * 6);
            // Three steps of 1.26 double the pitch.
            double ff = f * std::pow(1.26, step);
            s = std::exp(-6 * std::fmod(u * 6, 1.0)) * std::sin(tau * ff * t) * (1 - u);
        } else if (kind == "music") {
            static const double chord[] = {1.0, 1.26, 1.5, 2.0, 1.5, 1.26};
            int beat = static_cast<int>(t * 4);
            double ff = f * chord[beat % 6] * (beat % 12 < 6 ? 1.0 : 0.89);
            double local = std::fmod(t * 4, 1.0);
            s = 0.6 * std::exp(-3 * local) * std::sin(tau * ff * t) + 0.2 * std::sin(tau * f / 2 * t);
            // Fade the ends so the loop joins without a click.
            s *= std::min(1.0, std::min(u, 1 - u) * 40);
        } else {
            throw std::invalid_argument("unknown sound kind \"" + kind + "\"");
        }
        v[i] = s;
    }
    std::string data;
    data.reserve(n * 2);
    for (double s : v) {
        // The clamp keeps loud samples from wrapping round in 16 bits.
        double c = std::clamp(s * 0.7, -1.0, 1.0);
        put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767))));
    }
    std::string wav = "RIFF";
    // The size leaves out the first 8 bytes of the 44-byte header.
    put32(wav, static_cast<uint32_t>(36 + data.size()));
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);
    put16(wav, 1);
    put32(wav, RATE);
    put32(wav, RATE * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav += "data";
    put32(wav, static_cast<uint32_t>(data.size()));
    return wav + data;
}

void compileSounds(const std::string& sourceName, const std::string& text, OutputTree& out) {
    nlohmann::json table;
    try {
        table = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(sourceName, 0, std::string("malformed JSON: ") + e.what());
    }
    // Needed because items() would also walk an array, with indices as keys.
    if (!table.is_object()) throw ContentError(sourceName, 0, "a sound table must be an object of keys");
    for (const auto& [key, desc] : table.items()) {
        try {
            out.add("sounds/" + key + ".wav",
                    synthesizeWav(desc.at("kind").get<std::string>(), desc.at("frequency").get<double>(),
                                  desc.at("milliseconds").get<int>()));
        } catch (const ContentError&) {
            throw;
        } catch (const std::exception& e) {
            throw ContentError(sourceName, 0, "sound " + key + ": " + e.what());
        }
    }
}

}  // namespace contentc

// Feeds untrusted bytes to the sound decoders (WAV and MP3, told apart as the loaders do). A decode
// may only fail with SoundError; what decodes stays within the frame budget.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "runtime/audio/Sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto sound = rt::Sound::fromBytes(std::span<const uint8_t>(data, size), "fuzzed");
        if (sound->frames() > rt::Sound::MAX_FRAMES) std::abort();
    } catch (const rt::SoundError&) {
    }
    return 0;
}

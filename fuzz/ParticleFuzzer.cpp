// Feeds untrusted particle descriptions to the particle-designer reader. A description may only be
// refused with ParticleFormatError; what is read is written and must read back equal.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runtime/particles/ParticleDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    try {
        rt::particles::ParticleDescription d = rt::particles::ParticleDescription::parse(xml);
        try {
            if (!(rt::particles::ParticleDescription::parse(d.toXml()) == d)) std::abort();
        } catch (const rt::particles::ParticleFormatError&) {
            std::abort();
        }
    } catch (const rt::particles::ParticleFormatError&) {
    }
    return 0;
}

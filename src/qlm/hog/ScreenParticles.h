// The particle effects of the scene screens, made from a particle description and a texture of
// the asset loader by their ids. None when either is missing or the description is broken; the
// screens then go on without the effect. Tests install their own source.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/particles/ParticleSystem.h"

namespace qlm::hog {

class ScreenParticles {
public:
    using Source = std::function<std::shared_ptr<rt::particles::ParticleSystem>(
        const std::string& descriptionId, const std::string& textureId)>;
    static void setSource(Source source);
    static std::shared_ptr<rt::particles::ParticleSystem> make(const std::string& descriptionId,
                                                               const std::string& textureId);
};

}  // namespace qlm::hog

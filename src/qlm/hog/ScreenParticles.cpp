/*
 * Builds particle systems for the screens, from an installed source when there is one and
 * otherwise from the global loader's description and texture; a failed construction is traced and
 * gives null.
 */
#include "qlm/hog/ScreenParticles.h"

#include <pugixml.hpp>
#include <sstream>

#include "com/tarnwick/loading/GlobalLoader.h"
#include "qlm/QLMConfig.h"

namespace qlm::hog {

namespace {

// Kept as a local static, so it is ready on first use even if setSource is called during another
// file's static initialisation.
ScreenParticles::Source& source() {
    static ScreenParticles::Source s;
    return s;
}

}  // namespace

void ScreenParticles::setSource(Source s) {
    source() = std::move(s);
}

std::shared_ptr<rt::particles::ParticleSystem> ScreenParticles::make(const std::string& descriptionId,
                                                                     const std::string& textureId) {
    // An installed source has the last word: its null is returned as it is, without trying the
    // loader.
    if (source()) return source()(descriptionId, textureId);
    if (!tarnwick::loading::GlobalLoader::exists()) return nullptr;
    auto& loader = tarnwick::loading::GlobalLoader::instance();
    auto document = loader.getXml(descriptionId);
    auto texture = loader.getTexture(textureId);
    if (!document || !texture) return nullptr;
    std::ostringstream xml;
    document->save(xml);
    try {
        return std::make_shared<rt::particles::ParticleSystem>(xml.str(), texture);
    } catch (const std::exception& e) {
        QLMConfig::traceString(std::string("[ScreenParticles] ") + descriptionId + ": " + e.what());
        return nullptr;
    }
}

}  // namespace qlm::hog

/*
 * Converts points on the stage's edges into the movie's own coordinates and places the beam and
 * the emitter there.
 */
#include "qlm/popups/components/RevealPlacement.h"

#include "com/tarnwick/ui/StageContext.h"

namespace qlm::popups::components {

using tarnwick::ui::StageContext;

// Dividing by the current scale gives the beam's natural width, so repeated calls do not compound.
// With an unscaled movie, a stage 1000 wide and a beam of 600, the scale is 1.5 * 2 * 500 / 600 =
// 2.5.
void spreadSunBeam(const rt::DisplayObject& movie, rt::DisplayObject& beam) {
    float w = StageContext::stageWidth();
    rt::Point top = movie.globalToLocal({w / 2, 0});
    rt::Point right = movie.globalToLocal({w, 0});
    float width = beam.width() / beam.scaleX();
    if (width > 0) {
        float scale = 1.5f * 2 * (right.x - top.x) / width;
        beam.setScaleX(scale);
        beam.setScaleY(scale);
    }
    beam.setPosition(top.x, top.y);
}

void placeEmitterAtStageBottom(const rt::DisplayObject& movie, rt::particles::ParticleSystem& emitter) {
    rt::Point bottom = movie.globalToLocal({StageContext::stageWidth() / 2, StageContext::stageHeight()});
    emitter.setEmitterX(bottom.x);
    emitter.setEmitterY(bottom.y);
}

}  // namespace qlm::popups::components

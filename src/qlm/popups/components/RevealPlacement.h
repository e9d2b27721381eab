// Where the celebration popups (the level-up, the visit reward, the chapter's celebration) put the
// parts of their reveal, in their movie's own coordinates, whatever the movie's scale and place on
// the stage: the sun beam hangs from the middle of the stage's top and spreads one and a half times
// the stage's width each way; the sparkle emitter sits at the middle of the stage's bottom.
#pragma once

#include "runtime/display/DisplayObject.h"
#include "runtime/particles/ParticleSystem.h"

namespace qlm::popups::components {

void spreadSunBeam(const rt::DisplayObject& movie, rt::DisplayObject& beam);
void placeEmitterAtStageBottom(const rt::DisplayObject& movie, rt::particles::ParticleSystem& emitter);

}  // namespace qlm::popups::components

#pragma once

// Placeholder sounds from sounds/*.json: { "KEY": { "kind", "frequency", "milliseconds" } } gives
// "sounds/KEY.wav", 22050 Hz, 16-bit mono. Kinds: chime, blip, click, knock, swoosh, pluck, hammer,
// voice, sparkle and music (a looping arpeggio). Noise comes from a fixed-seed generator, so the
// same description always gives the same bytes.

#include <string>
#include <vector>

namespace contentc {

class OutputTree;

// The WAV bytes of one sound.
std::string synthesizeWav(const std::string& kind, double frequency, int milliseconds);

void compileSounds(const std::string& sourceName, const std::string& text, OutputTree& out);

}  // namespace contentc

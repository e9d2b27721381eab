#pragma once

// Particle descriptions from particles/*.json:
//   { "INK_DROP_XML": { "file": "particles/ink_drop.pex", "maxParticles": 40, "gravity": [0, 60],
//                       "startColor": [1, 1, 1, 1], ... } }
// Every key other than "file" is a parameter of the particle-designer format under its element
// name: a number becomes value="...", two numbers x="..." y="...", four numbers
// red/green/blue/alpha. The result is read back with the runtime's particle reader (so a bad
// parameter stops the build) and written with its writer.

#include <string>

namespace contentc {

class OutputTree;

void compileParticles(const std::string& sourceName, const std::string& text, OutputTree& out);

}  // namespace contentc

#pragma once

// Turns a content source folder into what a content server serves. Sources by folder:
//   xml/**.xml         data files, strings and the manifest: checked, then served under the same path
//   libraries/*.json   animation-library descriptions: drawn, packed, written as both archive kinds
//   scenes/**.json     hidden-object scenes: the painted picture atlas and its items file
//   iso/*.json         the town's texture sheets
//   images/*.json      standalone pictures drawn from primitives
//   sounds/*.json      generated placeholder sounds, one WAV per key
//   particles/*.json   particle descriptions in the particle-designer format
//   anything else      served as it is
// Everything is visited in sorted order and archives carry fixed times, so the output depends on
// the sources alone.

#include <filesystem>
#include <functional>
#include <string>

#include "LibraryCompiler.h"
#include "SceneCompiler.h"

namespace contentc {

class OutputTree;
class DataChecker;

class ContentCompiler {
public:
    ContentCompiler(std::filesystem::path source, std::filesystem::path output);

    // Compiles everything; throws ContentError at the first fault. Returns the asset map's
    // versioned path.
    std::string run();

private:
    void compileFile(const std::filesystem::path& file, const std::string& relative, OutputTree& out,
                     DataChecker& checker);

    std::filesystem::path _source;
    std::filesystem::path _output;
    SceneCompiler _scenes;
    LibraryCompiler _libraries;
};

}  // namespace contentc

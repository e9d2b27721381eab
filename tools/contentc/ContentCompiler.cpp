/*
 * Walks the sorted source list once, hands each file to the compiler for its folder and extension,
 * and then runs the steps that need the whole set. The compilers share one OutputTree, and the XML
 * and scene routes also get the DataChecker. The scene and library compilers are members because
 * they have a finishing step after the last file.
 */
#include "ContentCompiler.h"

#include "ContentError.h"
#include "DataChecker.h"
#include "FontCompiler.h"
#include "ImageCompiler.h"
#include "IsoSheetCompiler.h"
#include "LibraryCompiler.h"
#include "OutputTree.h"
#include "ParticleCompiler.h"
#include "SceneCompiler.h"
#include "SoundCompiler.h"
#include "SourceFiles.h"

namespace contentc {

namespace fs = std::filesystem;

ContentCompiler::ContentCompiler(fs::path source, fs::path output)
    : _source(std::move(source)), _output(std::move(output)) {}

std::string ContentCompiler::run() {
    std::vector<std::string> files = listFiles(_source);
    OutputTree out(_output);
    DataChecker checker;
    for (const auto& relative : files) compileFile(_source / relative, relative, out, checker);
    // Must come before the asset map is read, so that whatever this step adds to the output counts
    // as served.
    _scenes.finish(out);
    _libraries.finish();
    std::set<std::string> served;
    for (const auto& [logical, versioned] : out.assetMap()) served.insert(logical);
    // A broken reference throws here, before out.finish runs.
    checker.finish(served);
    return out.finish();
}

// The first matching branch wins, and both folder and extension must match: images/a.png is not a
// description, so it reaches the last line and is served unchanged. Only the README.md at the top
// level is skipped.
void ContentCompiler::compileFile(const fs::path& file, const std::string& relative, OutputTree& out,
                                  DataChecker& checker) {
    if (relative == "README.md") return;
    std::string bytes = readFile(file);
    if (relative.starts_with("xml/") && relative.ends_with(".xml")) {
        checker.check(relative, relative, bytes);
        out.add(relative, bytes);
        return;
    }
    if (relative.starts_with("scenes/") && relative.ends_with(".json")) {
        _scenes.compile(relative, bytes, out, checker);
        return;
    }
    if (relative.starts_with("libraries/") && relative.ends_with(".json")) {
        _libraries.compile(relative, bytes, out);
        return;
    }
    if (relative.starts_with("iso/") && relative.ends_with(".json")) {
        compileIsoSheets(relative, bytes, out);
        return;
    }
    if (relative.starts_with("particles/") && relative.ends_with(".json")) {
        compileParticles(relative, bytes, out);
        return;
    }
    if (relative.starts_with("images/") && relative.ends_with(".json")) {
        compileImages(relative, bytes, out);
        return;
    }
    if (relative.starts_with("fonts/") && relative.ends_with(".json")) {
        compileFonts(relative, bytes, out);
        return;
    }
    if (relative.starts_with("sounds/") && relative.ends_with(".json")) {
        compileSounds(relative, bytes, out);
        return;
    }
    out.add(relative, bytes);
}

}  // namespace contentc

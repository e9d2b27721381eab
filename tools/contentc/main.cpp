// quillmere-contentc: compiles content sources into what the content server serves.
//   quillmere-contentc SRC OUT
//   quillmere-contentc --preview OUT.png SRC [LIBRARY]

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ContentCompiler.h"
#include "ContentError.h"
#include "LibraryCompiler.h"
#include "SourceFiles.h"

namespace {

// Contact sheets of one library (LIBRARY names libraries/LIBRARY.json) or of all, one under another.
int preview(const std::string& outPng, const std::filesystem::path& source, const std::string& library) {
    std::vector<std::string> names;
    if (!library.empty()) {
        names.push_back("libraries/" + library + ".json");
    } else {
        // listFiles returns sorted paths, so the sheets keep the same order from run to run. Files
        // in folders below libraries/ match too.
        for (const auto& file : contentc::listFiles(source))
            if (file.starts_with("libraries/") && file.ends_with(".json")) names.push_back(file);
    }
    std::vector<contentc::Canvas> sheets;
    // Stays empty when the source has no linked library file, and is handed to each preview call
    // either way.
    std::string linked;
    if (std::filesystem::exists(source / contentc::LibraryCompiler::LINKED_LIBRARY_FILE))
        linked = contentc::readFile(source / contentc::LibraryCompiler::LINKED_LIBRARY_FILE);
    for (const auto& name : names)
        sheets.push_back(contentc::LibraryCompiler::preview(name, contentc::readFile(source / name), linked));
    // The libraries' sheets one below the other, in columns side by side once a column would grow
    // past what one picture surface holds.
    constexpr int MAX_COLUMN = 30000;
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    // Starting width and height at 1 gives a 1 by 1 canvas when there are no sheets.
    int x = 0, y = 0, columnWidth = 0, width = 1, height = 1;
    for (const auto& sheet : sheets) {
        // Sheets 20000, 9000 and 5000 high: the first two reach 29000, and the third would reach
        // 34000, so it starts a new column at y 0. The y > 0 test lets a sheet higher than the
        // limit stay at the top of its column instead of leaving an empty one behind.
        if (y > 0 && y + sheet.height() > MAX_COLUMN) {
            x += columnWidth;
            y = columnWidth = 0;
        }
        places.push_back({x, y});
        y += sheet.height();
        columnWidth = std::max(columnWidth, sheet.width());
        // x is the left edge of the current column, so this follows its right edge as wider sheets
        // arrive.
        width = std::max(width, x + columnWidth);
        height = std::max(height, y);
    }
    contentc::Canvas all(width, height);
    // Pasting needs a second pass because the canvas size is known only after all sheets are
    // placed. places[i] belongs to sheets[i].
    for (size_t i = 0; i < sheets.size(); ++i) all.paste(sheets[i], places[i].x, places[i].y);
    std::ofstream out(outPng, std::ios::binary | std::ios::trunc);
    std::string png = all.png();
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // A file that could not be opened is also noticed here, since the stream is then already in a
    // failed state.
    if (!out) throw contentc::ContentError(outPng, 0, "cannot write the contact sheet");
    std::printf("quillmere-contentc: wrote %s (%zu libraries)\n", outPng.c_str(), names.size());
    return 0;
}

int usage() {
    std::fputs(
        "usage: quillmere-contentc SRC OUT\n"
        "       quillmere-contentc --preview OUT.png SRC [LIBRARY]\n",
        stderr);
    return 2;
}

}  // namespace

// Chooses the mode from the argument count and the first argument. Exit codes are 0 for success, 1
// for a caught exception and 2 for wrong usage.
int main(int argc, char** argv) {
    try {
        // The second test sends "--preview OUT.png" without a source to the usage text instead of
        // compiling a folder called --preview.
        if (argc == 3 && std::string(argv[1]) != "--preview") {
            contentc::ContentCompiler compiler(argv[1], argv[2]);
            std::string map = compiler.run();
            std::printf("quillmere-contentc: wrote %s (asset map %s)\n", argv[2], map.c_str());
            return 0;
        }
        // Without a fifth argument the library name is empty, which makes preview take all
        // libraries.
        if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--preview")
            return preview(argv[2], argv[3], argc == 5 ? argv[4] : "");
        return usage();
    } catch (const contentc::ContentError& e) {
        // Content errors are printed without the program name, unlike the other exceptions below.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmere-contentc: %s\n", e.what());
        return 1;
    }
}

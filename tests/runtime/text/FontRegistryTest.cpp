/*
 * Follows a font name down to a face: the name is resolved to a family, the family and style give
 * a file, and the file with a pixel size gives a shared face. When a style has no usable file of
 * its own, the regular file is returned with flags that ask for a synthetic style. The checks look
 * for real files on disk, so the fonts must be present where the registry searches.
 */
#include "runtime/text/FontRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rt {
namespace {

TEST(FontRegistry, NamesResolveCaseInsensitivelyThroughTheAliasTable) {
    FontRegistry fonts;
    struct Row {
        const char* name;
        const char* family;
    };
    // Unknown and empty names are not errors: both fall back to the default family, pt serif.
    const Row rows[] = {
        {"PT Serif", "pt serif"},        {"pt serif", "pt serif"},   {"Bocklin", "pt serif caption"},
        {"bocklin", "pt serif caption"}, {"Verdana", "dejavu sans"}, {"ARIAL", "pt sans"},
        {"No Such Face", "pt serif"},    {"", "pt serif"},
    };
    for (const Row& row : rows) EXPECT_EQ(fonts.resolve(row.name), row.family) << row.name;
}

TEST(FontRegistry, DefaultFamilyHasARealFileForEveryStyle) {
    FontRegistry fonts;
    for (bool bold : {false, true}) {
        for (bool italic : {false, true}) {
            auto file = fonts.faceFile("PT Serif", bold, italic);
            EXPECT_TRUE(std::filesystem::exists(file.path)) << file.path;
            EXPECT_FALSE(file.syntheticBold || file.syntheticItalic) << "PT Serif ships all four styles";
        }
    }
    EXPECT_NE(fonts.faceFile("PT Serif", true, false).path, fonts.faceFile("PT Serif", false, false).path);
    for (const char* name : {"Bocklin", "Verdana", "Arial"})
        EXPECT_TRUE(std::filesystem::exists(fonts.faceFile(name, false, false).path)) << name;
}

TEST(FontRegistry, MissingStyleFilesAreSynthesisedFromTheRegularFace) {
    FontRegistry fonts;
    std::string regular = fonts.faceFile("PT Serif", false, false).path;
    // The bold file is named but absent and the last two paths are empty, so both ways of lacking
    // a file are covered.
    fonts.addFamily("Partial", {regular, "/nonexistent/bold.ttf", "", ""});
    auto bold = fonts.faceFile("partial", true, false);
    EXPECT_EQ(bold.path, regular);
    EXPECT_TRUE(bold.syntheticBold);
    auto both = fonts.faceFile("Partial", true, true);
    EXPECT_TRUE(both.syntheticBold && both.syntheticItalic);
}

TEST(FontRegistry, FacesAreSharedPerFileAndSize) {
    FontRegistry fonts;
    auto a = fonts.face("PT Serif", 20);
    // 20.2 rounds to 20, so the two spellings share one face object.
    EXPECT_EQ(a, fonts.face("pt serif", 20.2f)) << "sizes round to whole pixels";
    EXPECT_NE(a, fonts.face("PT Serif", 21));
    EXPECT_NE(a, fonts.face("PT Serif", 20, true));
    EXPECT_GT(a->lineHeight(), 20);
}

}  // namespace
}  // namespace rt

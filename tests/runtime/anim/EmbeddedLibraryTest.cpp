// A library whose archive is compiled into the program builds before anything is downloaded.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "runtime/anim/Library.h"
#include "runtime/anim/Movie.h"
#include "runtime/io/EmbeddedBytes.h"

// Provides rt::embedded::testLibraryArchive(), which the test below calls for the archive's bytes.
QLM_EMBEDDED_BYTES(testLibraryArchive)

namespace {

// A file that cannot be opened gives an empty vector and no error, which is why the test asserts
// that it is not empty.
std::vector<uint8_t> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbeddedLibrary, CompiledInBytesAreTheFileAndBuildALibrary) {
    auto bytes = rt::embedded::testLibraryArchive();
    // The path is joined by literal concatenation, so QLM_SOURCE_DIR must be a string literal.
    auto file = readFile(QLM_SOURCE_DIR "/tests/runtime/anim/fixtures/EmbeddedLibrary.zip");
    ASSERT_FALSE(file.empty());
    // Fails when the fixture changes but the compiled-in copy does not.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), file);

    auto library = rt::anim::Library::fromBytes(bytes);
    ASSERT_TRUE(library->isMovie("LoadingScreen"));
    auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(library->createMovie("LoadingScreen"));
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->numFrames(), 3);
    EXPECT_NE(movie->getChildByName("spinner"), nullptr);
}

}  // namespace

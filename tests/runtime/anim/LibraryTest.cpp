/*
 * Builds Library objects from archive bytes made in memory and checks what they hand out: the
 * texture group chosen for a content scale, the symbols, and the movies and images made from them.
 * The sample archive has the same two symbols in a scale-1 and a scale-2 atlas, and its atlas
 * pixels carry the group's scale, which shows the atlas that was really decoded. For the failure
 * cases an archive is read back, edited, written and built again, so the faults go through the
 * same path as good bytes.
 */
#include "runtime/anim/Library.h"

#include <gtest/gtest.h>

#include <functional>

#include "runtime/anim/Movie.h"
#include "runtime/anim/SampleLibrary.h"
#include "runtime/display/Image.h"
#include "runtime/display/Texture.h"

using namespace rt::anim;

TEST(Library, PicksTheTextureGroupForTheContentScale) {
    auto bytes = fixtures::sampleArchiveBytes();
    struct Row {
        double contentScale;
        double group;
    };
    // The sample has groups 1 and 2. Content scale 3 gets 2, the largest not above it; 0.5 lies
    // below both and falls back to the smallest, 1.
    for (auto row : {Row{1, 1}, Row{1.5, 1}, Row{2, 2}, Row{3, 2}, Row{0.5, 1}}) {
        SCOPED_TRACE(row.contentScale);
        auto lib = Library::fromBytes(bytes, row.contentScale);
        EXPECT_EQ(lib->scaleFactor(), row.group);
        auto dot = lib->getTexture("Dot");
        ASSERT_NE(dot, nullptr);
        // Sizes are in points whatever the group.
        EXPECT_FLOAT_EQ(dot->width(), 8);
        // The scale links atlas pixels to points: in group 2 "Dot" is 16 pixels wide, and 16 / 2
        // gives the 8 points expected above.
        EXPECT_FLOAT_EQ(dot->scale(), static_cast<float>(row.group));
        // The group's atlas was decoded: its red channel tells the group's scale.
        EXPECT_EQ((dot->pixels().getPixel(0, 0) >> 16) & 0xff, static_cast<uint32_t>(row.group));
    }
}

TEST(Library, CompressedTextureAtlasesBuildLikePngOnes) {
    auto lib = Library::fromBytes(fixtures::sampleArchiveBytes(TextureFormat::Atf), 2);
    auto bar = lib->getTexture("Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->width(), 16);
    EXPECT_FLOAT_EQ(bar->height(), 4);
    // pixels() is the whole atlas bitmap, not the part "Bar" covers: 24 x 2 = 48 pixels, where
    // "Bar" itself takes 32.
    EXPECT_EQ(bar->pixels().width(), 48);
}

TEST(Library, MakesMoviesForMovieSymbolsAndImagesForTextureSymbols) {
    auto lib = Library::fromBytes(fixtures::sampleArchiveBytes());
    EXPECT_TRUE(lib->hasSymbol("Button"));
    EXPECT_TRUE(lib->hasSymbol("Dot"));
    EXPECT_FALSE(lib->hasSymbol("Nope"));
    EXPECT_EQ(lib->movieSymbols(), (std::vector<std::string>{"Button", "Screen", "Spinner"}));
    // The sample lists "Dot" before "Bar" and has both in two groups; the result is sorted and
    // names each symbol once.
    EXPECT_EQ(lib->textureSymbols(), (std::vector<std::string>{"Bar", "Dot"}));

    // Held to the end of the test, so the later object cannot be given the same address and
    // compare equal by chance.
    auto movie = lib->createMovie("Button");
    EXPECT_TRUE(movie->is<Movie>());
    auto image = lib->createMovie("Dot");
    ASSERT_TRUE(image->is<rt::Image>());
    // An image's registration point is its texture's origin.
    EXPECT_FLOAT_EQ(image->pivotX(), 4);
    EXPECT_FLOAT_EQ(image->pivotY(), 4);
    // Each call makes a new object.
    EXPECT_NE(lib->createMovie("Button"), movie);
}

TEST(Library, UnknownOrWrongKindOfSymbolThrows) {
    auto lib = Library::fromBytes(fixtures::sampleArchiveBytes());
    EXPECT_THROW(lib->createMovie("Nope"), std::out_of_range);
    EXPECT_THROW(lib->createImage("Button"), std::out_of_range);
    // Called again because EXPECT_THROW above checks the type but not the text. That first check
    // is also what notices a call that does not throw.
    try {
        lib->createMovie("Nope");
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("[Library] unknown symbol \"Nope\""), std::string::npos);
    }
}

TEST(Library, DisposeReleasesTheTexturesAndRefusesNewObjects) {
    auto lib = Library::fromBytes(fixtures::sampleArchiveBytes());
    // The movie and texture are taken before dispose(), since the library refuses to make movies
    // afterwards.
    auto movie = std::dynamic_pointer_cast<Movie>(lib->createMovie("Button"));
    auto dot = lib->getTexture("Dot");
    lib->dispose();
    EXPECT_TRUE(dot->isDisposed());
    EXPECT_THROW(lib->createMovie("Button"), std::logic_error);
    // Objects made before stay usable (they draw nothing).
    movie->advanceTime(1);
}

TEST(Library, AtlasesThatDoNotMatchTheDescriptionFailCleanly) {
    struct Row {
        const char* name;
        std::function<void(LibraryArchive&)> edit;
        const char* message;
    };
    // The edits hit the scale-1 group, the one built below. Taking "Bar" out of it leaves
    // "Spinner" with a symbol that exists in group 2 but not in the chosen group. In the last row
    // the atlas is 20 pixels wide, while "Bar" reaches 8 + 16 = 24.
    const Row rows[] = {
        {"atlas not a PNG",
         [](LibraryArchive& a) {
             a.files["atlas0.png"] = {'G', 'I', 'F', '8'};
         },
         "not a PNG"},
        {"PNG cut short",
         [](LibraryArchive& a) { a.files["atlas0.png"].resize(a.files["atlas0.png"].size() / 2); },
         "atlas0.png"},
        {"compressed atlas in a PNG library",
         [](LibraryArchive& a) { a.files["atlas0.png"] = CompressedTexture::encode(rt::Bitmap(24, 8)); },
         "not a PNG"},
        {"PNG in a compressed library",
         [](LibraryArchive& a) {
             // The replacement PNG has the right size, so the mismatch between declared format and
             // content is the one fault.
             a.model.textureFormat = TextureFormat::Atf;
             a.files["atlas0.png"] = rt::ImageCodec::encodePng(rt::Bitmap(24, 8));
         },
         "not a compressed texture"},
        {"texture missing from the chosen group",
         [](LibraryArchive& a) { a.model.textureGroups[0].atlases[0].textures.pop_back(); },
         "\"Bar\" of movie"},
        {"texture beyond its atlas",
         [](LibraryArchive& a) { a.files["atlas0.png"] = rt::ImageCodec::encodePng(rt::Bitmap(20, 8)); },
         "lies outside its atlas"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Read anew for each row, so that one row's damage does not carry over to the next.
        LibraryArchive a = LibraryArchive::read(fixtures::sampleArchiveBytes());
        row.edit(a);
        try {
            Library::fromBytes(a.write(), 1);
            ADD_FAILURE() << "built without error";
        } catch (const LibraryFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
        }
    }
}

TEST(Library, MoviesAndImagesHaveTheSameSizeInPointsAtEveryScale) {
    // The groups' rectangles and origins are in their own atlas pixels (the scale-2 group's are
    // twice the scale-1 group's); on the display both give the same points.
    struct Row {
        TextureFormat format;
        double contentScale;
    };
    for (auto row : {Row{TextureFormat::Png, 1}, Row{TextureFormat::Png, 2}, Row{TextureFormat::Atf, 2}}) {
        SCOPED_TRACE(row.contentScale);
        auto lib = Library::fromBytes(fixtures::sampleArchiveBytes(row.format), row.contentScale);
        // Stops the test if another group was chosen; the size checks below would then not compare
        // the scales they are meant to.
        ASSERT_EQ(lib->scaleFactor(), row.contentScale);

        auto dot = lib->createImage("Dot");
        EXPECT_FLOAT_EQ(dot->pivotX(), 4);
        EXPECT_FLOAT_EQ(dot->pivotY(), 4);
        // Bounds in the image's own space, where the pivot does not shift them. At scale 2 the
        // 16-pixel rectangle gives 16 / 2 = 8 points.
        rt::Rect image = dot->getBounds(dot.get());
        EXPECT_FLOAT_EQ(image.width, 8);
        EXPECT_FLOAT_EQ(image.height, 8);

        // "Button" shows Dot at (0, 0) on its first frame, registered at its origin.
        auto movie = lib->createMovie("Button");
        // Dot's origin (4, 4) sits on the movie's (0, 0), so the image spans -4 to 4 both ways.
        // The empty "shade" layer must not widen this.
        rt::Rect bounds = movie->getBounds(movie.get());
        EXPECT_FLOAT_EQ(bounds.x, -4);
        EXPECT_FLOAT_EQ(bounds.y, -4);
        EXPECT_FLOAT_EQ(bounds.width, 8);
        EXPECT_FLOAT_EQ(bounds.height, 8);
    }
}

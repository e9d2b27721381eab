/*
 * Drives an asynchronous library build frame by frame and counts its callbacks. The first step
 * reads the archive and hands its atlases to a decode pool; a later step assembles the library
 * once they are all in. A build ends in one success, one failure or, when cancelled, no call at
 * all. The tests use both the shared pool, which works inline here, and a pool of real threads,
 * where they wait for the pool between steps.
 */
#include "runtime/anim/LibraryBuild.h"

#include <gtest/gtest.h>

#include "runtime/anim/Library.h"
#include "runtime/anim/SampleLibrary.h"
#include "runtime/display/Texture.h"
#include "runtime/io/DecodePool.h"
#include "runtime/tween/Juggler.h"

using namespace rt::anim;

namespace {

// Counts calls instead of setting flags, so a callback that runs twice is noticed.
struct Outcome {
    int successes = 0, failures = 0;
    std::shared_ptr<Library> library;
    std::string error;
};

// The callbacks hold out by reference, so the Outcome must outlive the build's last step. A null
// pool selects the process's shared one.
std::shared_ptr<LibraryBuild> buildInto(Outcome& out, std::vector<uint8_t> bytes, double scale = 1,
                                        rt::DecodePool* pool = nullptr) {
    return std::make_shared<LibraryBuild>(
        std::move(bytes), scale,
        [&out](std::shared_ptr<Library> lib) {
            ++out.successes;
            out.library = std::move(lib);
        },
        [&out](const std::string& error) {
            ++out.failures;
            out.error = error;
        },
        pool);
}

// Steps a build on a pool of threads: after the hand-over, waits for the pool before each step.
int stepUntilComplete(LibraryBuild& build, rt::DecodePool& pool) {
    int steps = 0;
    // The limit of 10 steps makes a stuck build fail the caller's checks instead of hanging the
    // test.
    while (!build.isComplete() && steps < 10) {
        build.advanceTime(0.016);
        // With the decoding finished before the next step, the result does not depend on thread
        // timing.
        pool.waitIdle();
        ++steps;
    }
    return steps;
}

}  // namespace

TEST(LibraryBuild, SucceedsOnALaterFrameAndLeavesTheJuggler) {
    Outcome out;
    rt::Juggler juggler;
    auto build = buildInto(out, fixtures::sampleArchiveBytes(), 2);
    juggler.add(build);
    juggler.advanceTime(0.016);  // reads the archive
    EXPECT_EQ(out.successes, 0);
    juggler.advanceTime(0.016);  // the one atlas of the group, then the library
    ASSERT_EQ(out.successes, 1);
    EXPECT_EQ(out.failures, 0);
    EXPECT_EQ(out.library->scaleFactor(), 2);
    EXPECT_TRUE(out.library->isMovie("Button"));
    EXPECT_TRUE(build->succeeded());
    // Further frames must not repeat the callback, and by then the juggler has let go of the
    // finished build.
    for (int i = 0; i < 5; ++i) juggler.advanceTime(0.016);
    EXPECT_EQ(out.successes, 1);
    EXPECT_FALSE(juggler.contains(build.get()));
}

TEST(LibraryBuild, DecodesItsAtlasesOnThePoolAndAssemblesWhenAllAreIn) {
    LibraryModel lib = fixtures::sampleLibrary();
    // Keeps only the first texture group, then gives it a second atlas, so that the build has two
    // images to wait for.
    lib.textureGroups.resize(1);
    lib.textureGroups[0].atlases.push_back({"atlas1.png", {TextureModel{"Extra", 0, 0, 4, 4, {0, 0}}}});
    {
        SCOPED_TRACE("the process's pool, inline in tests");
        Outcome out;
        auto build = buildInto(out, fixtures::archiveBytes(lib));
        int frames = 0;
        while (!build->isComplete() && frames < 10) {
            build->advanceTime(0.016);
            ++frames;
        }
        EXPECT_EQ(frames, 2) << "hand-over, then assembly, whatever the number of atlases";
        EXPECT_EQ(out.successes, 1);
        EXPECT_NE(out.library->getTexture("Extra"), nullptr);
    }
    {
        SCOPED_TRACE("a pool of threads");
        rt::DecodePool pool(2);
        Outcome out;
        auto build = buildInto(out, fixtures::archiveBytes(lib), 1, &pool);
        stepUntilComplete(*build, pool);
        ASSERT_EQ(out.successes, 1) << out.error;
        EXPECT_EQ(out.failures, 0);
        ASSERT_NE(out.library->getTexture("Extra"), nullptr);
        // The named texture is a region of its atlas; the parent is the atlas texture that holds
        // the pixel source.
        auto root = out.library->getTexture("Extra")->parent();
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->hasPixelSource()) << "an atlas can be decoded again from its file";
    }
}

TEST(LibraryBuild, MalformedArchiveReportsFailureOnceWithoutThrowing) {
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    auto broken = LibraryArchive::read(fixtures::sampleArchiveBytes());
    // Three bytes that are no image. The writer checks only that the file is there, so the archive
    // and its checksum stay valid and the fault appears when the atlas is decoded.
    broken.files["atlas0.png"] = {1, 2, 3};
    const Row rows[] = {
        {"not a zip", {'n', 'o'}, "[LibraryArchive]"},
        {"empty", {}, "empty archive"},
        {"bad atlas", broken.write(), "atlas0.png"},
    };
    rt::DecodePool threads(2);
    for (const auto& row : rows) {
        for (rt::DecodePool* pool : {&rt::DecodePool::shared(), &threads}) {
            SCOPED_TRACE(std::string(row.name) + (pool == &threads ? ", on threads" : ", inline"));
            Outcome out;
            auto build = buildInto(out, row.bytes, 1, pool);
            // Keeps stepping after the failure, which shows that it is reported once and that a
            // finished build can still be advanced.
            for (int i = 0; i < 5; ++i) {
                EXPECT_NO_THROW(build->advanceTime(0.016));
                pool->waitIdle();
            }
            EXPECT_EQ(out.failures, 1);
            EXPECT_EQ(out.successes, 0);
            EXPECT_NE(out.error.find(row.message), std::string::npos) << out.error;
            EXPECT_TRUE(build->isComplete());
        }
    }
}

TEST(LibraryBuild, CancelledBuildCallsNothing) {
    Outcome out;
    auto build = buildInto(out, fixtures::sampleArchiveBytes());
    build->advanceTime(0.016);
    // Cancelled after the archive was read and its atlas handed over, so a decoded result may
    // already exist and must be dropped.
    build->cancel();
    for (int i = 0; i < 5; ++i) build->advanceTime(0.016);
    EXPECT_EQ(out.successes + out.failures, 0);
    EXPECT_TRUE(build->isComplete());
}

TEST(LibraryBuild, CallbackMayDropTheBuild) {
    std::shared_ptr<LibraryBuild> build;
    bool called = false;
    build = std::make_shared<LibraryBuild>(
        fixtures::sampleArchiveBytes(), 1,
        [&](std::shared_ptr<Library>) {
            called = true;
            // Drops the outer reference while the build is still inside advanceTime; keep holds
            // the object alive until that call returns.
            build.reset();
        },
        [](const std::string&) {});
    auto keep = build;  // the juggler's reference, say
    for (int i = 0; i < 3 && keep; ++i) keep->advanceTime(0.016);
    EXPECT_TRUE(called);
    EXPECT_EQ(build, nullptr);
}

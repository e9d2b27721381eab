// The loader on "file:" content folders: processing passes and their one completion, requests,
// refused paths, and a damaged cached copy.
#include "com/tarnwick/loading/GlobalLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/loading/AssetManagerEvent.h"
#include "com/tarnwick/loading/ImageLoader.h"
#include "com/tarnwick/loading/LoaderErrorEvent.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/AndroidCacheManager.h"
#include "runtime/anim/CompressedTexture.h"
#include "runtime/anim/Library.h"
#include "runtime/anim/LibraryArchive.h"
#include "runtime/anim/Movie.h"
#include "runtime/anim/SampleLibrary.h"
#include "runtime/display/Image.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Texture.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/io/FileUrl.h"
#include "runtime/io/ImageCodec.h"
#include "support/FreshState.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using tarnwick::loading::AssetManagerEvent;
using tarnwick::loading::GlobalLoader;
using tarnwick::loading::LoaderErrorEvent;

namespace {

// Creates the parent folders first, so a test can name a nested path such as "lib/lib.zip"
// directly. The stream is a temporary, so the file is flushed and closed by the end of the
// statement and the loader can read it right after the call.
void writeFile(const fs::path& p, const std::vector<uint8_t>& data) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}
// Copies the characters one for one into the binary overload, so no line ending is translated and
// the size on disk equals the string's length. The listing test counts on this: "<a/>" must be 4
// bytes.
void writeFile(const fs::path& p, const std::string& text) {
    writeFile(p, std::vector<uint8_t>(text.begin(), text.end()));
}

// Drives the single GlobalLoader against a temporary content folder and counts what it announces.
// Tests register ids with addAssetInfo, queue them with add or requireAssets, then advance the
// loader by hand through poll, so nothing depends on real time.
class GlobalLoaderTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        tarnwick::conf::PellSettings::cache = true;
        _content = _temp.path() / "content";
        fs::create_directories(_content);
        // The trailing slash is needed because a relative path is appended straight to the prefix:
        // getPath gives prefix + "xml/other.xml".
        loader().setPathPrefix(rt::FileUrl::fromPath(_content) + "/");
        // The snapshot is taken inside the listener, so it records what was ready at the moment
        // completion was announced. Looking after the polling loop would hide a completion that
        // came a few frames too early.
        _subs += loader().addEventListener(AssetManagerEvent::LOADING_COMPLETE, [this](rt::Event&) {
            ++_complete;
            // Counted anew at each completion, so the number describes the latest one and does not
            // add up over several passes.
            _texturesAtComplete = 0;
            for (const char* id : {"TEX_A", "TEX_B"})
                if (loader().getTexture(id)) ++_texturesAtComplete;
            _libraryAtComplete = loader().hasAnimLibrary("LIB");
        });
        // Errors are kept as "type:asset", for example "DOWNLOAD_ERROR:code/game.swf", so a test
        // can compare the whole list and catch extra reports as well as missing ones. The cast
        // relies on this event type being raised with a LoaderErrorEvent.
        _subs += loader().addEventListener(LoaderErrorEvent::LOAD_ERROR_EVENT, [this](rt::Event& e) {
            auto& error = static_cast<LoaderErrorEvent&>(e);
            _errors.push_back(error.errorType() + ":" + error.asset());
        });
        // This is the end of the download queue, a different signal from LOADING_COMPLETE, which
        // ends the processing of textures and libraries. A run of plain files raises this one and
        // not the other.
        _subs += loader().addEventListener(GlobalLoader::COMPLETE, [this](rt::Event&) { ++_queueComplete; });
    }
    // The listeners capture this fixture, so they are dropped before the base class tears its
    // state down; an event raised during that step then cannot reach the counters.
    void TearDown() override {
        _subs.clear();
        FreshState::TearDown();
    }
    static GlobalLoader& loader() { return GlobalLoader::instance(); }

    // One poll is one frame of the loader. Unlike runQueue this neither starts the queue nor stops
    // early, which suits waiting for late work or showing that nothing more happens.
    void frames(int n) {
        for (int i = 0; i < n; ++i) loader().poll();
    }
    // Runs frames until the queue has completed once more (bounded).
    bool runQueue() {
        // Compared with the count before the start, so the helper works several times in one test.
        // It is read before start() so that a completion raised inside that call is counted too. A
        // queue that hangs gives false after 500 frames instead of blocking the run.
        int before = _queueComplete;
        loader().start();
        for (int i = 0; i < 500 && _queueComplete == before; ++i) loader().poll();
        return _queueComplete > before;
    }
    static std::vector<uint8_t> compressed() {
        return rt::anim::CompressedTexture::encode(rt::Bitmap(4, 4, 0xFF00FF00));
    }

    qlmtest::TempFolder _temp;
    fs::path _content;
    rt::SubscriptionBag _subs;
    int _complete = 0;
    int _queueComplete = 0;
    // Stays -1 until a completion is heard, which tells "never completed" apart from "completed
    // with 0 textures ready".
    int _texturesAtComplete = -1;
    bool _libraryAtComplete = false;
    std::vector<std::string> _errors;
};

}  // namespace

// Two processing passes overlap here: "first" leaves two texture jobs waiting, then "second" adds
// a library whose archive has not arrived. The jobs must add up, and the one completion must wait
// for the slowest of them.
TEST_F(GlobalLoaderTest, ASecondPassWhileTexturesBuildStillEndsWithOneCompletionAfterEveryJob) {
    writeFile(_content / "tex/a.atf", compressed());
    writeFile(_content / "tex/b.atf", compressed());
    writeFile(_content / "lib/lib.zip", rt::anim::fixtures::sampleArchiveBytes());
    // With automatic processing off, the end of the downloads leaves the textures unbuilt, so the
    // test itself decides when each pass begins.
    loader().autoProcessAssets = false;
    loader().releaseATFsAfterDecompress = false;
    loader().addAssetInfo("TEX_A", "tex/a.atf", "ATF", std::vector<std::string>{"first"});
    loader().addAssetInfo("TEX_B", "tex/b.atf", "ATF", std::vector<std::string>{"first"});
    loader().addAssetInfo("LIB", "lib/lib.zip", "Anim", std::vector<std::string>{"second"});

    ASSERT_TRUE(loader().requireAssets("first"));
    ASSERT_TRUE(runQueue());
    loader().processAssets();  // two texture jobs, built on later frames
    EXPECT_EQ(loader().processingCount(), 2);

    // The second pass runs before any frame has built a texture; its library is still to download.
    ASSERT_TRUE(loader().requireAssets("second"));
    // The library counts as a job although its archive is still to come, so the count goes from 2
    // to 3. A pass that replaced the list would show 1.
    loader().processAssets();
    EXPECT_EQ(loader().processingCount(), 3) << "a new pass dropped the jobs of the earlier one";
    // Switched on again before the archive is fetched, because from here on the test makes no
    // further processAssets call and only polls.
    loader().autoProcessAssets = true;
    loader().start();

    for (int i = 0; i < 200 && _complete == 0; ++i) loader().poll();
    EXPECT_EQ(_complete, 1);
    EXPECT_EQ(_texturesAtComplete, 2) << "completion came before every texture was ready";
    EXPECT_TRUE(_libraryAtComplete) << "completion came before the library was built";
    // Polls on after the first completion, since a second one from the other pass could arrive
    // some frames later.
    frames(20);
    EXPECT_EQ(_complete, 1);
    EXPECT_TRUE(_errors.empty());
}

// An XML file is finished once downloaded and gives processing no job, so the queue's own COMPLETE
// is the only end a caller can wait for. requireAssets answers true while something in the group
// still has to be loaded and false once nothing is left to do.
TEST_F(GlobalLoaderTest, PassesWithOnlyPlainFilesRaiseNoCompletion) {
    writeFile(_content / "xml/a.xml", std::string("<a/>"));
    loader().addAssetInfo("A", "xml/a.xml", "Xml", std::vector<std::string>{"data"});
    ASSERT_TRUE(loader().requireAssets("data"));
    ASSERT_TRUE(runQueue());
    // Extra frames give a late LOADING_COMPLETE the chance to show up before the count is checked.
    frames(5);
    EXPECT_EQ(_complete, 0);
    EXPECT_FALSE(loader().requireAssets("data")) << "a finished plain file needs nothing more";
    ASSERT_TRUE(loader().getXml("A"));
    EXPECT_STREQ(loader().getXml("A")->document_element().name(), "a");
}

TEST_F(GlobalLoaderTest, AStartAfterAStopLoadsWhatWasAddedMeanwhile) {
    writeFile(_content / "xml/a.xml", std::string("<a/>"));
    writeFile(_content / "xml/b.xml", std::string("<b/>"));
    loader().addAssetInfo("A", "xml/a.xml", "Xml");
    loader().addAssetInfo("B", "xml/b.xml", "Xml");
    loader().add("A");
    ASSERT_TRUE(runQueue());
    // The queue has already run dry when it is stopped, and B is added while it stands still. The
    // next start must notice the new item and raise COMPLETE a second time; runQueue waits for
    // exactly that increase.
    loader().stop();
    loader().add("B");
    ASSERT_TRUE(runQueue()) << "the stopped queue never went on";
    EXPECT_TRUE(loader().isLoaded("B"));
}

TEST_F(GlobalLoaderTest, AFailingLibraryIsReportedOnceAndLaterPassesComplete) {
    // The file exists, so its download succeeds and the failure comes only when the library is
    // built. That is why the error is an ANIM_ERROR and not a DOWNLOAD_ERROR; it names "UI", not
    // the id BAD.
    writeFile(_content / "lib/bad.zip", std::string("not a zip"));
    writeFile(_content / "lib/lib.zip", rt::anim::fixtures::sampleArchiveBytes());
    loader().addAssetInfo("BAD", "lib/bad.zip", "Anim", std::vector<std::string>{"one"});
    loader().addAssetInfo("LIB", "lib/lib.zip", "Anim", std::vector<std::string>{"two"});
    ASSERT_TRUE(loader().requireAssets("one"));
    ASSERT_TRUE(runQueue());
    frames(20);
    EXPECT_EQ(_errors, std::vector<std::string>{"ANIM_ERROR:UI"});
    EXPECT_FALSE(loader().areAnimAssetsPending()) << "the failing archive stayed in the processing queue";
    // A pass whose only job failed still completes, otherwise a caller waiting for the event would
    // wait forever.
    EXPECT_EQ(_complete, 1);

    // _errors is deliberately not cleared before this second pass: a size of 1 at the end shows
    // both that LIB built without an error and that BAD was not tried and reported again.
    ASSERT_TRUE(loader().requireAssets("two"));
    ASSERT_TRUE(runQueue());
    frames(20);
    EXPECT_EQ(_complete, 2) << "a later pass did not complete";
    EXPECT_TRUE(loader().hasAnimLibrary("LIB"));
    EXPECT_EQ(_errors.size(), 1u) << "the failure was reported again";
}

// Two archives of one group decode side by side; the one whose atlas fails to decode is reported
// as a library error, once, and the other is built.
TEST_F(GlobalLoaderTest, AnAtlasFailingToDecodeBesideAnotherArchiveEndsInOneLibraryError) {
    auto broken = rt::anim::LibraryArchive::read(rt::anim::fixtures::sampleArchiveBytes());
    // Three bytes that are no PNG replace the atlas while the rest of the archive stays valid. It
    // therefore unpacks normally and fails only at the decoding step.
    broken.files["atlas0.png"] = {1, 2, 3};
    writeFile(_content / "lib/broken.zip", broken.write());
    writeFile(_content / "lib/lib.zip", rt::anim::fixtures::sampleArchiveBytes());
    // Both queue orders are run because the failure may be met while the other archive is still in
    // work or after it is done; the outcome must be the same either way.
    for (bool brokenFirst : {true, false}) {
        SCOPED_TRACE(brokenFirst ? "the broken archive queued first" : "the broken archive queued last");
        // The loader keeps the first round's libraries, so each round needs its own ids and tag:
        // LIB1, BROKEN1 and "both1", then LIB2, BROKEN2 and "both2". Reused ids would leave the
        // second round nothing to load.
        std::string round = brokenFirst ? "1" : "2", lib = "LIB" + round, bad = "BROKEN" + round;
        _errors.clear();
        // The completion count runs on through both rounds, so each round checks for one more than
        // it started with.
        int completeBefore = _complete;
        std::vector<std::pair<std::string, std::string>> order{{bad, "lib/broken.zip"}, {lib, "lib/lib.zip"}};
        if (!brokenFirst) std::swap(order[0], order[1]);
        for (const auto& [id, path] : order)
            loader().addAssetInfo(id, path, "Anim", std::vector<std::string>{"both" + round});
        ASSERT_TRUE(loader().requireAssets("both" + round));
        ASSERT_TRUE(runQueue());
        frames(20);
        EXPECT_EQ(_errors, std::vector<std::string>{"ANIM_ERROR:UI"});
        EXPECT_TRUE(loader().hasAnimLibrary(lib));
        EXPECT_FALSE(loader().hasAnimLibrary(bad));
        EXPECT_EQ(_complete, completeBefore + 1);
        EXPECT_FALSE(loader().areAnimAssetsPending());
    }
}

TEST_F(GlobalLoaderTest, PathsThatWouldLeaveTheContentFolderAreRefused) {
    // Each row leaves the folder, or could on some platform, in a different way. In
    // "xml/../../secret.xml" one step down is followed by two steps up, which ends one level above
    // the content folder even though the path begins inside it.
    struct Row {
        const char* name;
        const char* path;
    } rows[] = {{"absolute", "/etc/passwd"},
                {"parent", "xml/../../secret.xml"},
                {"backslash", "xml\\a.xml"},
                {"drive", "C:/a.xml"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        _errors.clear();
        std::string id = std::string("X_") + row.name;
        // Through the manifest's own path and through the asset map alike.
        loader().addAssetInfo(id, row.path, "Xml");
        // Registering such an entry is accepted; the refusal comes at add, which returns null,
        // creates no item and reports the path. getPath answers the same path with an empty
        // string, so a caller must not take its result as usable unchecked.
        EXPECT_EQ(loader().add(id), nullptr);
        EXPECT_FALSE(loader().isAdded(id));
        EXPECT_EQ(_errors, std::vector<std::string>{std::string("DOWNLOAD_ERROR:") + row.path});
        EXPECT_EQ(loader().getPath(row.path), "");
    }
    // The registered path is harmless and only the map leads outside, so the check has to be made
    // on the mapped result. The error names that result, "../escape.xml", not "xml/good.xml".
    writeFile(_content / "map.json", std::string(R"({"xml/good.xml": "../escape.xml"})"));
    loader().addAssetInfo("ASSET_MAP", "map.json", "Json");
    loader().add("ASSET_MAP");
    ASSERT_TRUE(runQueue());
    // setupMap works from the downloaded ASSET_MAP item, so it comes after the queue has finished;
    // before that there is no map to read.
    loader().setupMap();
    loader().addAssetInfo("GOOD", "xml/good.xml", "Xml");
    // The last row of the loop left its own error in the list, which would spoil the exact
    // comparison below.
    _errors.clear();
    EXPECT_EQ(loader().add("GOOD"), nullptr);
    EXPECT_EQ(_errors, std::vector<std::string>{"DOWNLOAD_ERROR:../escape.xml"});
    EXPECT_EQ(loader().getPath("xml/good.xml"), "");
}

TEST_F(GlobalLoaderTest, MappedPathsThePrefixAndBundledAssets) {
    writeFile(_content / "map.json",
              std::string(R"({"xml/levels.xml": "xml/levels_v7.xml", "b.xml": "b_v2.xml"})"));
    loader().addAssetInfo("ASSET_MAP", "map.json", "Json");
    loader().add("ASSET_MAP");
    ASSERT_TRUE(runQueue());
    loader().setupMap();
    // The last argument marks the entry as bundled. The map does hold "b.xml", yet the expected
    // path is neither "b_v2.xml" nor prefixed, so bundled entries skip both steps.
    loader().addAssetInfo("BUNDLED", "b.xml", "Xml", std::nullopt, false, true);
    std::string prefix = rt::FileUrl::fromPath(_content) + "/";
    EXPECT_EQ(loader().getPath("xml/levels.xml"), prefix + "xml/levels_v7.xml");
    EXPECT_EQ(loader().getPath("xml/other.xml"), prefix + "xml/other.xml");
    EXPECT_EQ(loader().getPath("b.xml"), "b.xml") << "a bundled path is used as registered";
    // An id that was never registered is a programming error and throws, whereas a refused path
    // gives null and an error event.
    EXPECT_THROW(loader().add("NOT_REGISTERED"), std::invalid_argument);
}

TEST_F(GlobalLoaderTest, ADamagedCachedCopyIsDeletedAndDownloadedAgain) {
    auto cache = std::make_shared<qlm::AndroidCacheManager>(_temp.path() / "device", "1");
    loader().setCache(cache);
    writeFile(_content / "xml/levels.xml", std::string("<levels/>"));
    loader().addAssetInfo("LEVELS", "xml/levels.xml", "Xml");
    // Stored under the logical path, the key the loader looks up. Only 4 of the 9 characters of
    // "<levels/>" are kept, so the copy is found but cannot be parsed, and the loader has to
    // notice that itself.
    cache->cacheLocal(std::vector<uint8_t>{'<', 'l', 'e', 'v'}, "xml/levels.xml");  // truncated copy
    ASSERT_TRUE(cache->checkForLocal("xml/levels.xml")) << "fixture: the copy was not stored";

    loader().add("LEVELS");
    ASSERT_TRUE(runQueue());
    frames(5);
    ASSERT_TRUE(loader().isLoaded("LEVELS"));
    auto doc = loader().getXml("LEVELS");
    ASSERT_TRUE(doc) << "the asset was not downloaded again";
    EXPECT_STREQ(doc->document_element().name(), "levels");
    // Reads the cache's file directly, because a correct document in memory alone would not show
    // that the bad copy on disk was replaced; left there, it would be met again at the next load.
    std::ifstream copy(cache->cacheDirectory() / "xml/levels.xml");
    std::string stored((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored, "<levels/>") << "the damaged copy was not replaced by the fresh download";
}

// A cached picture is used as it is unless its file was cut short or changed; a damaged one is
// replaced by the server's.
TEST_F(GlobalLoaderTest, ADamagedCachedPictureIsDownloadedAgainAndAGoodOneIsUsed) {
    auto cache = std::make_shared<qlm::AndroidCacheManager>(_temp.path() / "device", "1");
    loader().setCache(cache);
    // The server's picture is 4 pixels wide and the cached one 2, so the width of the texture
    // tells which of them was used.
    const auto served = rt::ImageCodec::encodePng(rt::Bitmap(4, 4, 0xFF0000FF));
    const auto good = rt::ImageCodec::encodePng(rt::Bitmap(2, 2, 0xFF00FF00));
    auto cut = good;
    // A PNG's end chunk has no data: 4 bytes of length, 4 of type and 4 of checksum make 12. The
    // image data before it stays complete, so this copy can be recognised only by its missing end.
    cut.resize(cut.size() - 12);  // the end chunk is missing
    auto changed = good;
    // Counting from the back, 12 bytes are the end chunk and 4 the checksum of the chunk before
    // it, so the byte at size - 20 lies in that chunk's data. One flipped bit keeps the length and
    // breaks the checksum.
    changed[changed.size() - 20] ^= 0x01;  // inside the image data
    struct Row {
        const char* name;
        std::vector<uint8_t> cached;
        int width;  // of the texture made: 2 from the cache, 4 from the server
    };
    const Row rows[] = {
        {"a good copy", good, 2}, {"a copy cut short", cut, 4}, {"a changed copy", changed, 4}};
    int round = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The declarators are evaluated from left to right, so the increment in the first is done
        // when the second reads round: "PIC1" goes with "art/pic1.png".
        std::string id = "PIC" + std::to_string(++round), path = "art/pic" + std::to_string(round) + ".png";
        writeFile(_content / path, served);
        loader().addAssetInfo(id, path, "Image");
        // The copy must be in the cache before the id is added, or the loader would find nothing
        // there and fetch the server's picture in each row.
        cache->cacheLocal(row.cached, path);
        loader().add(id);
        ASSERT_TRUE(runQueue());
        frames(5);
        auto texture = loader().getTexture(id);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width(), row.width);
        EXPECT_FALSE(texture->holdsPixels()) << "checked, not decoded: its upload decodes it";
        std::ifstream copy(cache->cacheDirectory() / path, std::ios::binary);
        std::vector<uint8_t> stored((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, row.width == 2 ? good : served) << "a damaged copy was not replaced";
    }
}

TEST_F(GlobalLoaderTest, RequestsAreAnsweredOnceInOrderAndCanBeWithdrawn) {
    writeFile(_content / "xml/a.xml", std::string("<a/>"));
    loader().addAssetInfo("A", "xml/a.xml", "Xml");
    std::vector<std::string> heard;
    // A is registered but not added, and the test calls neither add nor start: the request itself
    // gets the download under way. The answer comes on a later frame, so the caller has the
    // returned handle in time to withdraw.
    loader().makeAssetRequest("A", [&] { heard.push_back("first"); });
    auto withdrawn = loader().makeAssetRequest("A", [&] { heard.push_back("withdrawn"); });
    loader().makeAssetRequest("A", [&] { heard.push_back("third"); });
    // Withdraws the middle one by its handle. Its neighbours must keep their order, which removing
    // by id alone could not ensure, as all three share the id.
    loader().cancelAssetRequest("A", withdrawn);
    EXPECT_TRUE(heard.empty()) << "answered inside the request";
    frames(10);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
    // For a loaded asset the callback runs inside the call, so callers must be ready for both
    // timings. The frames after it check that it is not answered again: 2 + 1 = 3 entries.
    loader().makeAssetRequest("A", [&] { heard.push_back("late"); });
    EXPECT_EQ(heard.back(), "late") << "a finished asset is answered at once";
    frames(5);
    EXPECT_EQ(heard.size(), 3u);

    // The second argument asks the getter to drop the item after handing over its content.
    loader().getXml("A", true);
    EXPECT_FALSE(loader().isLoaded("A")) << "a getter with clear keeps the item";
}

// A placeholder named "Ok_link_Close_btn" stands for the symbol "Close_btn" from LINKED_LIBRARY,
// and the part before "_link_" becomes the child's name, "Ok". getAnimMovie makes the exchange,
// and the replacement must sit where the placeholder sat.
TEST_F(GlobalLoaderTest, LinkedChildrenTakeThePlaceholdersPlaceSizeAndName) {
    rt::anim::LibraryModel screen = rt::anim::fixtures::sampleLibrary();
    for (auto& movie : screen.movies)
        if (movie.id == "Screen") {
            // The values differ per axis so that a swap of x and y would show. The expected pivot
            // of 2 and 3 equals this pivot of 1, 1 times the scale of 2, 3. Zero skew keeps the
            // width and height comparison simple.
            auto& key = movie.layers[0].keyframes[0];
            key.loc = {10, 20};
            key.scale = {2, 3};
            key.pivot = {1, 1};
            key.skew = {0, 0};
        }
    rt::anim::LibraryModel linked = rt::anim::fixtures::sampleLibrary();
    // Renaming a symbol gives the linked library the target that the placeholder's name asks for,
    // without a separate fixture.
    for (auto& movie : linked.movies)
        if (movie.id == "Spinner") movie.id = "Close_btn";
    writeFile(_content / "lib/screen.zip", rt::anim::fixtures::archiveBytes(screen));
    writeFile(_content / "lib/linked.zip", rt::anim::fixtures::archiveBytes(linked));
    loader().addAssetInfo("SCREEN", "lib/screen.zip", "Anim", std::vector<std::string>{"ui"});
    loader().addAssetInfo("LINKED_LIBRARY", "lib/linked.zip", "Anim", std::vector<std::string>{"ui"});
    ASSERT_TRUE(loader().requireAssets("ui"));
    ASSERT_TRUE(runQueue());
    for (int i = 0; i < 50 && _complete == 0; ++i) loader().poll();
    ASSERT_EQ(_complete, 1) << "fixture: the libraries did not build";
    EXPECT_EQ(tarnwick::ui::UiLibraries::library("SCREEN"), loader().animAssetManager().library("SCREEN"))
        << "the toolkit was not given the built library";

    // Asks the asset manager directly, which leaves the placeholder in the movie, so its width and
    // height can serve as the expected size below.
    auto plain = std::dynamic_pointer_cast<rt::anim::Movie>(
        loader().animAssetManager().getAssetFromLibrary("SCREEN", "Screen"));
    ASSERT_TRUE(plain);
    auto placeholder = plain->getChildByName("Ok_link_Close_btn");
    ASSERT_TRUE(placeholder) << "fixture: no placeholder layer";

    auto movie = loader().getAnimMovie("SCREEN", "Screen");
    ASSERT_TRUE(movie);
    ASSERT_EQ(movie->numChildren(), 1);
    auto replaced = std::dynamic_pointer_cast<rt::anim::Movie>(movie->getChildAt(0));
    ASSERT_TRUE(replaced) << "the placeholder stayed";
    EXPECT_EQ(replaced->symbol(), "Close_btn");
    EXPECT_EQ(replaced->name(), "Ok");
    EXPECT_FLOAT_EQ(replaced->pivotX(), 2);
    EXPECT_FLOAT_EQ(replaced->pivotY(), 3);
    EXPECT_FLOAT_EQ(replaced->x(), 10);
    EXPECT_FLOAT_EQ(replaced->y(), 20);
    // Compared with a tolerance, since the size results from floating-point scaling of a different
    // symbol.
    EXPECT_NEAR(replaced->width(), placeholder->width(), 1e-3);
    EXPECT_NEAR(replaced->height(), placeholder->height(), 1e-3);

    // Without the linked library the placeholder stays; an unknown symbol is the caller's error.
    loader().releaseGraphicAsset("LINKED_LIBRARY");
    EXPECT_EQ(tarnwick::ui::UiLibraries::library("LINKED_LIBRARY"), nullptr);
    auto unlinked = loader().getAnimMovie("SCREEN", "Screen");
    ASSERT_TRUE(unlinked);
    EXPECT_TRUE(unlinked->getChildByName("Ok_link_Close_btn"));
    // The two cases differ: a symbol missing from a built library throws, while a library that is
    // not built gives null and a trace line, because it may simply not have been loaded yet.
    EXPECT_THROW(loader().getAnimAsset("SCREEN", "Nothing"), std::out_of_range);
    EXPECT_EQ(loader().getAnimAsset("NOT_BUILT", "Screen"), nullptr);
    EXPECT_TRUE(tracedLine(std::string(tarnwick::loading::AnimAssetManager::NOT_BUILT_LINE)));
}

TEST_F(GlobalLoaderTest, AnImageLoaderAnswersOnceForAPictureAndSwallowsAFailure) {
    // An ImageLoader advances with the current FrameTicker and not with the GlobalLoader's poll,
    // so a hand-driven ticker is installed before the loaders are made.
    auto ticker = std::make_shared<tarnwick::core::ManualFrameTicker>();
    tarnwick::core::FrameTicker::setCurrent(ticker);
    writeFile(_content / "art/chapters/Ch1.png", rt::ImageCodec::encodePng(rt::Bitmap(6, 4, 0xFFFF0000)));
    tarnwick::loading::ImageLoader good(rt::FileUrl::fromPath(_content / "art/chapters/Ch1.png"));
    // Ch9.png is never written. Its loader must stay silent: no COMPLETE and no picture, so a
    // caller that needs to know of a failure cannot wait for the event.
    tarnwick::loading::ImageLoader bad(rt::FileUrl::fromPath(_content / "art/chapters/Ch9.png"));
    int goodDone = 0, badDone = 0;
    _subs += good.addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { ++goodDone; });
    _subs += bad.addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { ++badDone; });
    good.start();
    bad.start();
    for (int i = 0; i < 20; ++i) ticker->frame();
    EXPECT_EQ(goodDone, 1);
    ASSERT_TRUE(good.loadedImage());
    EXPECT_FLOAT_EQ(good.loadedImage()->width(), 6);
    EXPECT_EQ(badDone, 0);
    EXPECT_EQ(bad.loadedImage(), nullptr);
    good.dispose();
    EXPECT_EQ(good.loadedImage(), nullptr);
}

namespace {

// A cache that holds nothing, so each lookup misses and the maps come from the content folder. It
// only notes which paths the loader asks to delete.
class RecordingCache : public tarnwick::loading::ICacheManager {
public:
    std::optional<std::string> checkForLocal(const std::string&) override { return std::nullopt; }
    void cacheLocal(const tarnwick::loading::CacheContent&, const std::string&) override {}
    void deleteLocal(const std::string& path) override { deleted.push_back(path); }
    void clearCache() override {}
    std::vector<std::string> deleted;
};

}  // namespace

// Between the maps "a" changes and "b" stays, while "c" to "f" are dropped. Only "a_1" and "d_1"
// may go: "../../c_1" points outside the cache, and "." and "art/" name folders, whose deletion
// would take unrelated files along.
TEST_F(GlobalLoaderTest, ANewMapPurgesOnlyChangedOrDroppedVersionsInsideTheCache) {
    auto cache = std::make_shared<RecordingCache>();
    loader().setCache(cache);
    writeFile(
        _content / "old.json",
        std::string(R"({"a": "a_1", "b": "b_1", "c": "../../c_1", "d": "d_1", "e": ".", "f": "art/"})"));
    writeFile(_content / "new.json", std::string(R"({"a": "a_2", "b": "b_1"})"));
    loader().addAssetInfo("ASSET_MAP", "new.json", "Json");
    loader().addAssetInfo("ASSET_MAP_OLD", "old.json", "Json");
    // Both maps have to be loaded before setupMap, which compares them.
    loader().add("ASSET_MAP");
    loader().add("ASSET_MAP_OLD");
    ASSERT_TRUE(runQueue());
    loader().setupMap();
    // Sorted because the order of the deletions is not part of what is checked.
    std::sort(cache->deleted.begin(), cache->deleted.end());
    EXPECT_EQ(cache->deleted, (std::vector<std::string>{"a_1", "d_1"}));
}

TEST_F(GlobalLoaderTest, TexturesAndAtlasesLiveUntilReleasedAndFullReleaseDownloadsAgain) {
    writeFile(_content / "tex/a.atf", compressed());
    writeFile(_content / "art/sheet.png", rt::ImageCodec::encodePng(rt::Bitmap(20, 10, 0xFF0000FF)));
    // Splits the 20 by 10 sheet into two squares of 10. getTextureAtlas is given only "SHEET", so
    // the description is found through the matching id "SHEET_XML".
    writeFile(_content / "art/sheet.xml", std::string(R"(<TextureAtlas>
  <SubTexture name="SHEET_1" x="0" y="0" width="10" height="10"/>
  <SubTexture name="SHEET_2" x="10" y="0" width="10" height="10"/>
</TextureAtlas>)"));
    // With fullRelease on, releasing a group drops its items as well as what was made from them,
    // so isAdded turns false and the group must be downloaded anew. Without it a picture can be
    // made again from the kept copy.
    loader().fullRelease = true;
    loader().addAssetInfo("TEX_A", "tex/a.atf", "ATF", std::vector<std::string>{"iso"});
    loader().addAssetInfo("SHEET", "art/sheet.png", "Image", std::vector<std::string>{"iso"});
    loader().addAssetInfo("SHEET_XML", "art/sheet.xml", "Xml", std::vector<std::string>{"iso"});
    ASSERT_TRUE(loader().requireAssets("iso"));
    ASSERT_TRUE(runQueue());
    frames(5);
    EXPECT_EQ(_complete, 1);
    EXPECT_FALSE(loader().isLoaded("TEX_A")) << "compressed bytes are dropped after the pass";
    auto texture = loader().getTexture("TEX_A");
    ASSERT_TRUE(texture) << "the texture must outlive its bytes";

    auto atlas = loader().getTextureAtlas("SHEET");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->size(), 2);
    EXPECT_EQ(loader().getTextureAtlas("SHEET"), atlas) << "an atlas is made once per id";
    auto clip = loader().getStageMovieClip("SHEET");
    ASSERT_TRUE(clip);

    loader().releaseAssets("iso");
    EXPECT_FALSE(loader().isAdded("SHEET"));
    // SHEET has been removed at this point, so whatever comes back must not be the old atlas from
    // the loader's own store.
    EXPECT_NE(loader().getTextureAtlas("SHEET"), atlas) << "a released atlas was served again";
    ASSERT_TRUE(loader().requireAssets("iso")) << "a released group must load again";
    EXPECT_TRUE(loader().isAdded("TEX_A"));
    ASSERT_TRUE(runQueue());
    frames(5);
    EXPECT_EQ(_complete, 2);
    ASSERT_TRUE(loader().getTexture("TEX_A"));
    EXPECT_NE(loader().getTexture("TEX_A"), texture);
    ASSERT_TRUE(loader().getTextureAtlas("SHEET"));
}

namespace {
// A short mono 16-bit PCM WAV file.
std::vector<uint8_t> wavBytes() {
    std::vector<uint8_t> out;
    // Appends exactly four characters, so each tag must have that length; "fmt " needs its space.
    auto text = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    // WAV numbers are little-endian, so the low byte goes first whatever the machine's own order:
    // 44100, or 0xAC44, becomes 44 AC 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    // 441 samples at 44100 per second last 10 ms.
    const uint32_t samples = 441;
    text("RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes in all: 36 + 882 = 918 for a
    // file of 926 bytes.
    u32(36 + samples * 2);
    text("WAVE");
    text("fmt ");
    // The format block that follows is 16 bytes: PCM, one channel, the sample rate, 88200 bytes
    // per second, 2 bytes per sample and 16 bits.
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(44100 * 2);
    u16(2);
    u16(16);
    text("data");
    u32(samples * 2);
    // A rising ramp whose last value is 440 * 64 = 28160, below the signed 16-bit limit of 32767,
    // so no sample wraps round to a negative one.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(i * 64));
    return out;
}
}  // namespace

// What a download held goes once it is made into a picture's texture, a sound or a library: the
// texture shares the encoded picture, the sound is kept decoded, and a library built anew after it
// was destroyed downloads its archive again. Asking again still gives the right content.
TEST_F(GlobalLoaderTest, ADownloadsBytesGoOnceMadeAndAskingAgainStillGivesTheContent) {
    writeFile(_content / "art/pic.png", rt::ImageCodec::encodePng(rt::Bitmap(20, 10, 0xFF0000FF)));
    writeFile(_content / "sfx/tone.wav", wavBytes());
    writeFile(_content / "lib/lib.zip", rt::anim::fixtures::sampleArchiveBytes());
    loader().addAssetInfo("PIC", "art/pic.png", "Image", std::vector<std::string>{"town"});
    loader().addAssetInfo("SND", "sfx/tone.wav", "Sound", std::vector<std::string>{"town"});
    loader().addAssetInfo("LIB", "lib/lib.zip", "Anim", std::vector<std::string>{"town"});
    ASSERT_TRUE(loader().requireAssets("town"));
    ASSERT_TRUE(runQueue());
    // The library is built over frames after the downloads end, so the end of the queue is not
    // enough to wait for.
    for (int i = 0; i < 200 && _complete == 0; ++i) loader().poll();
    ASSERT_EQ(_complete, 1);
    ASSERT_TRUE(loader().hasAnimLibrary("LIB"));
    auto texture = loader().getTexture("PIC");
    ASSERT_TRUE(texture);

    // The item stays and still counts as loaded, though its bytes are gone. Code that reads
    // item->bytes directly must therefore look at released first; the getters below serve the
    // content from where it now lives.
    for (const char* id : {"PIC", "SND", "LIB"}) {
        SCOPED_TRACE(id);
        const auto* item = loader().getLoadingItem(id);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(loader().isLoaded(id)) << "a made download still counts as loaded";
        EXPECT_TRUE(item->released);
        EXPECT_TRUE(item->bytes.empty()) << "the download kept its bytes after they were made";
    }
    auto bitmap = loader().getBitmap("PIC");
    ASSERT_TRUE(bitmap) << "the picture must still decode from the texture's copy";
    EXPECT_EQ(bitmap->width(), 20);
    EXPECT_EQ(bitmap->getPixel(3, 3), 0xFF0000FFu);
    // Compares the encoded file, not just the pixels: the bytes handed out must be the picture as
    // downloaded, taken from the copy shared with the texture.
    EXPECT_EQ(loader().getByteArray("PIC"), rt::ImageCodec::encodePng(rt::Bitmap(20, 10, 0xFF0000FF)));
    EXPECT_TRUE(tarnwick::sound::SoundManager::instance().isSoundRegistered("SND"));
    auto sound = loader().getSound("SND");
    ASSERT_TRUE(sound) << "a processed sound is still served";
    EXPECT_EQ(loader().getSound("SND"), sound) << "decoded once";

    // After this the group is in two states: the picture still has its encoded copy and needs no
    // download, while the library is destroyed and its archive gone. requireAssets must answer
    // true because of the library.
    loader().releaseAssets("town");
    EXPECT_FALSE(loader().hasAnimLibrary("LIB"));
    auto again = loader().getTexture("PIC");
    ASSERT_TRUE(again) << "a released texture is made again from the kept copy";
    EXPECT_NE(again, texture);
    EXPECT_EQ(again->width(), 20);
    ASSERT_TRUE(loader().requireAssets("town")) << "the destroyed library must be built again";
    ASSERT_TRUE(runQueue());
    // One completion was counted before the release, so the loop waits for the count to leave 1.
    for (int i = 0; i < 200 && _complete == 1; ++i) loader().poll();
    EXPECT_EQ(_complete, 2);
    EXPECT_TRUE(loader().hasAnimLibrary("LIB")) << "its archive was gone and never downloaded again";
    EXPECT_TRUE(_errors.empty());
}

TEST_F(GlobalLoaderTest, TheDebugListingsNameNewItemsOnceWithTheirTags) {
    writeFile(_content / "xml/a.xml", std::string("<a/>"));
    writeFile(_content / "xml/b.xml", std::string("<b/>"));
    loader().addAssetInfo("A", "xml/a.xml", "Xml", std::vector<std::string>{"init", "hog"});
    loader().addAssetInfo("B", "xml/b.xml", "Xml", std::vector<std::string>{"iso"});
    loader().add("A");
    // This first call takes note of A, so the next listing should name B alone. Its own output is
    // cleared from the trace before the check.
    loader().debugPrintDiff();
    loader().add("B");
    clearTrace();
    loader().debugPrintDiff();
    ASSERT_EQ(traced().size(), 1u);
    // A find result of 0 means the line begins with this text; what follows it is left open.
    EXPECT_EQ(traced()[0].find("[GlobalLoader] added B [iso] "), 0u) << traced()[0];
    ASSERT_TRUE(runQueue());
    clearTrace();
    loader().debugPrintLoadedItems();
    // One line each for A and B, then the total.
    ASSERT_EQ(traced().size(), 3u);
    // The tags come out sorted, "hog,init", although they were registered as "init" and then
    // "hog". The total of 8 bytes rounds to 0.00 MB.
    EXPECT_EQ(traced()[0].find("A [hog,init] 4 bytes "), 0u) << traced()[0];
    EXPECT_EQ(traced()[2], "Total loaded: 0.00 MB");
}

TEST_F(GlobalLoaderTest, AnExecutableMovieEntryIsRefusedAndNeverFetched) {
    writeFile(_content / "code/game.swf", std::vector<uint8_t>{'F', 'W', 'S'});
    loader().addAssetInfo("CODE", "code/game.swf", "Swf", std::vector<std::string>{"init"});
    EXPECT_TRUE(loader().isAssetInManifest("CODE")) << "the manifest keeps the entry";
    EXPECT_EQ(loader().add("CODE"), nullptr);
    // Goes through the group route too, so the refusal is shown to hold there and not only for a
    // direct add. As both routes may report it, the test looks just at the first error.
    loader().requireAssets("init");
    EXPECT_FALSE(loader().isAdded("CODE"));
    EXPECT_FALSE(loader().isLoaded("CODE"));
    // Must stop the test when the list is empty, because front() on an empty vector is undefined.
    ASSERT_FALSE(_errors.empty());
    EXPECT_EQ(_errors.front(), "DOWNLOAD_ERROR:code/game.swf");
}

TEST_F(GlobalLoaderTest, ABundledFileIsReadFromTheProgramsFolderByItsLogicalPath) {
    // The file is put in the "program" folder and not under the content folder, so finding it
    // shows that the bundle folder was used and the path prefix was not.
    writeFile(_temp.path() / "program" / "xml/asset_manifest.xml", std::vector<uint8_t>{'<', 'A', '/', '>'});
    loader().setBundleFolder(_temp.path() / "program");
    loader().addAssetInfo("MANIFEST", "xml/asset_manifest.xml", "Xml", std::nullopt, false, true);
    loader().add("MANIFEST");
    ASSERT_TRUE(runQueue());
    auto doc = loader().getXml("MANIFEST");
    ASSERT_TRUE(doc);
    EXPECT_STREQ(doc->document_element().name(), "A");
}

// The program's own copy of a library stands for the manifest's entry while the loader holds it:
// nothing is downloaded or built for it, the screens find it, and a release lets it go without
// disposing what its owner still draws; required again after that, the entry loads as any other.
TEST_F(GlobalLoaderTest, AnAdoptedLibraryIsNotLoadedAgainAndOutlivesItsRelease) {
    auto own = rt::anim::Library::fromBytes(rt::anim::fixtures::sampleArchiveBytes());
    // Guards the front() call below, which needs at least one texture symbol.
    ASSERT_FALSE(own->textureSymbols().empty());
    auto texture = own->getTexture(own->textureSymbols().front());
    // No lib/cover.zip exists yet, so an attempt to download the entry despite the adoption would
    // end in an error, and _errors is checked to be empty at the end.
    loader().addAssetInfo("COVER", "lib/cover.zip", "Anim", std::vector<std::string>{"init"});
    loader().adoptAnimLibrary("COVER", own);

    EXPECT_FALSE(loader().requireAssets("init")) << "the adopted library needs nothing";
    EXPECT_EQ(loader().getLoadingItem("COVER"), nullptr) << "its archive was queued for download";
    EXPECT_TRUE(loader().hasAnimLibrary("COVER"));
    EXPECT_EQ(tarnwick::ui::UiLibraries::library("COVER"), own);
    EXPECT_TRUE(loader().getAnimAsset("COVER", own->textureSymbols().front()));

    // Releasing an adopted library only makes the loader and the screens forget it. Disposing
    // stays with whoever created it, unlike a library the loader built itself, which is destroyed
    // on release.
    loader().releaseAssets("init");
    EXPECT_FALSE(loader().hasAnimLibrary("COVER"));
    EXPECT_EQ(tarnwick::ui::UiLibraries::library("COVER"), nullptr);
    EXPECT_FALSE(own->isDisposed()) << "the loader disposed a library it did not build";
    EXPECT_FALSE(texture->isDisposed());

    // Written only now, when the entry is expected to be downloaded for the first time.
    writeFile(_content / "lib/cover.zip", rt::anim::fixtures::sampleArchiveBytes());
    ASSERT_TRUE(loader().requireAssets("init")) << "released, the entry loads as any other";
    ASSERT_TRUE(runQueue());
    // The adopted library started no processing pass, so the count is still 0 here and the
    // completion awaited is the first.
    for (int i = 0; i < 200 && _complete == 0; ++i) loader().poll();
    EXPECT_EQ(_complete, 1);
    ASSERT_TRUE(loader().hasAnimLibrary("COVER"));
    // The screens must now get the newly built library and not the adopted one, which the test
    // still owns.
    EXPECT_NE(tarnwick::ui::UiLibraries::library("COVER"), own);
    EXPECT_TRUE(_errors.empty());
}

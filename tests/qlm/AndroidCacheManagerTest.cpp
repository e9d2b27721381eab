/*
 * Checks the on-disk cache inside a temporary folder, comparing what the manager reports with the
 * files that are really there. Copies live under "quillmere", then the application version, then
 * the asset path, and bytes, pictures, XML and text go through the same cacheLocal() name. A
 * stored copy is found again as a file URL; a missing, refused or unwritable one is reported as
 * nullopt, without an exception.
 */
#include "qlm/AndroidCacheManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <pugixml.hpp>

#include "runtime/io/ImageCodec.h"
#include "runtime/render/Bitmap.h"
#include "support/FreshState.h"
#include "support/TempFolder.h"

namespace qlm {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class AndroidCacheManagerTest : public qlmtest::FreshState {
protected:
    // Builds the expected location independently of the manager, so that a changed folder layout
    // makes these tests fail.
    fs::path file(const std::string& version, const std::string& path) {
        return temp.path() / "quillmere" / version / path;
    }
    static std::string slurp(const fs::path& p) {
        // Binary mode keeps the bytes unchanged on platforms that translate line ends.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    qlmtest::TempFolder temp;
};

TEST_F(AndroidCacheManagerTest, StoresEachVersionedPathOnceInItsFolders) {
    AndroidCacheManager cache(temp.path(), "1.4.2");
    EXPECT_EQ(cache.checkForLocal("xml/en-us/strings.v3.xml"), std::nullopt);
    cache.cacheLocal(Bytes{'a', 'b'}, "xml/en-us/strings.v3.xml");
    // The path already has a copy, so these other bytes are ignored and the file still reads "ab".
    cache.cacheLocal(Bytes{'z'}, "xml/en-us/strings.v3.xml");
    EXPECT_EQ(slurp(file("1.4.2", "xml/en-us/strings.v3.xml")), "ab") << "the first copy is kept";
    auto url = cache.checkForLocal("xml/en-us/strings.v3.xml");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->rfind("file://", 0), 0u);
    cache.deleteLocal("xml/en-us/strings.v3.xml");
    EXPECT_EQ(cache.checkForLocal("xml/en-us/strings.v3.xml"), std::nullopt);
}

TEST_F(AndroidCacheManagerTest, ContentKinds) {
    AndroidCacheManager cache(temp.path(), "1");
    auto picture = std::make_shared<rt::Bitmap>(3, 2, 0xFF336699);
    // The const pointer type is spelled out to select the picture overload.
    cache.cacheLocal(std::shared_ptr<const rt::Bitmap>(picture), "art/scene.v2.jpg");
    Bytes stored;
    {
        std::string raw = slurp(file("1", "art/scene.v2.jpg"));
        stored.assign(raw.begin(), raw.end());
    }
    // The path still ends in .jpg; sniff() judges by the stored bytes, not by the name.
    EXPECT_EQ(rt::ImageCodec::sniff(stored), rt::ImageCodec::Format::Png) << "pictures are stored as PNG";
    // In a 3 by 2 picture (2, 1) is the last pixel, so this also shows that the full size was
    // kept.
    EXPECT_EQ(rt::ImageCodec::decode(stored).getPixel(2, 1), 0xFF336699u);

    auto xml = std::make_shared<pugi::xml_document>();
    // The two escaped bytes are one accented letter in UTF-8 and must come back the same after
    // saving and parsing.
    ASSERT_TRUE(xml->load_string("<Strings context='x'><String id='A'>\xC3\xA9</String></Strings>"));
    cache.cacheLocal(std::shared_ptr<const pugi::xml_document>(xml), "xml/s.xml");
    pugi::xml_document back;
    ASSERT_TRUE(back.load_file(file("1", "xml/s.xml").c_str()));
    EXPECT_STREQ(back.child("Strings").child("String").text().get(), "\xC3\xA9");

    const std::string map = "{\"xml/items.xml\":\"xml/items.v4.xml\",\"name\":\"\xC3\xA9\"}";
    cache.cacheLocal(map, "assetMap.v9.json");
    EXPECT_TRUE(cache.checkForLocal("assetMap.v9.json")) << "texts are cached as texts";
    EXPECT_EQ(slurp(file("1", "assetMap.v9.json")), map);
    cache.cacheLocal(std::string(), "empty.v1.json");
    EXPECT_EQ(cache.checkForLocal("empty.v1.json"), std::nullopt) << "an empty text is no document";
    // "items.v4" occurs in the cached map text, so finding it in a trace line would mean that
    // content was logged.
    for (const std::string& line : traced())
        EXPECT_EQ(line.find("items.v4"), std::string::npos) << "a document reached the log: " << line;
}

TEST_F(AndroidCacheManagerTest, NewApplicationVersionStartsAfreshAndClearEmpties) {
    {
        // The inner scope ends this manager before the one for version 1.1 is created.
        AndroidCacheManager old(temp.path(), "1.0");
        old.cacheLocal(Bytes{1}, "a.bin");
    }
    AndroidCacheManager cache(temp.path(), "1.1");
    EXPECT_EQ(cache.checkForLocal("a.bin"), std::nullopt);
    EXPECT_FALSE(fs::exists(temp.path() / "quillmere" / "1.0")) << "older versions' copies go";
    cache.cacheLocal(Bytes{2}, "b.bin");
    cache.clearCache();
    // Checked before the next cache call, because the lookup that follows is what brings the empty
    // version folder back.
    EXPECT_FALSE(fs::exists(temp.path() / "quillmere"));
    EXPECT_EQ(cache.checkForLocal("b.bin"), std::nullopt);
    EXPECT_TRUE(fs::is_directory(temp.path() / "quillmere" / "1.1"));
    EXPECT_TRUE(fs::is_empty(temp.path() / "quillmere" / "1.1"));
}

TEST_F(AndroidCacheManagerTest, PathsLeavingTheFolderAreRefused) {
    AndroidCacheManager cache(temp.path(), "1");
    // Called for its effect: the folder must exist before keep.txt can be written into it, as
    // ofstream creates no folders.
    cache.cacheDirectory();
    std::ofstream(temp.path() / "victim.txt") << "keep";
    std::ofstream(temp.path() / "quillmere" / "keep.txt") << "keep";
    // Several entries point at the two files above. From quillmere/1, "../../victim.txt" reaches
    // the temporary folder, and "a/../../keep.txt" climbs one level to quillmere. Backslashes, a
    // drive letter, an absolute path and an empty path must be refused too.
    const char* unsafe[] = {"../../victim.txt",
                            "/etc/passwd",
                            "..\\..\\victim.txt",
                            "C:/victim.txt",
                            "a/../../keep.txt",
                            "..",
                            ""};
    for (const char* path : unsafe) {
        SCOPED_TRACE(path);
        clearTrace();
        cache.cacheLocal(Bytes{'x'}, path);
        cache.deleteLocal(path);
        EXPECT_EQ(cache.checkForLocal(path), std::nullopt);
        // Store, delete and lookup each log one line, hence three per path.
        EXPECT_EQ(traced().size(), 3u) << "each refusal is logged";
    }
    // The text proves both halves: a store would have left "x", and a delete would have left
    // nothing to read.
    EXPECT_EQ(slurp(temp.path() / "victim.txt"), "keep");
    EXPECT_EQ(slurp(temp.path() / "quillmere" / "keep.txt"), "keep");
}

TEST_F(AndroidCacheManagerTest, UnwritableFolderCostsOnlyTheCopy) {
    AndroidCacheManager cache(temp.path(), "1");
    // A plain file named "art" stops the folder of the same name from being created, so the write
    // below has to fail.
    std::ofstream(cache.cacheDirectory() / "art") << "a file where a folder should be";
    EXPECT_NO_THROW(cache.cacheLocal(Bytes{1}, "art/a.png"));
    EXPECT_EQ(cache.checkForLocal("art/a.png"), std::nullopt);
    EXPECT_NO_THROW(cache.deleteLocal("art/a.png"));
    EXPECT_NE(traced().size(), 0u) << "the failed write is logged";
}

}  // namespace
}  // namespace qlm

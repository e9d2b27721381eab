#include "runtime/io/CacheFolder.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

namespace fs = std::filesystem;

TEST(CacheFolder, FirstUseOfANewVersionRemovesOlderVersions) {
    qlmtest::TempFolder dir;
    fs::create_directories(dir.path() / "quillmere" / "1.0.0" / "art");
    fs::create_directories(dir.path() / "unrelated");
    CacheFolder cache(dir.path(), "quillmere", "1.1.0");
    EXPECT_EQ(cache.root(), dir.path() / "quillmere" / "1.1.0");
    EXPECT_TRUE(fs::is_directory(cache.root()));
    EXPECT_FALSE(fs::exists(dir.path() / "quillmere" / "1.0.0"));
    EXPECT_TRUE(fs::exists(dir.path() / "unrelated")) << "only the product folder may be touched";

    cache.writeText("art/a.png", "x");
    CacheFolder sameVersion(dir.path(), "quillmere", "1.1.0");
    EXPECT_TRUE(sameVersion.exists("art/a.png")) << "an existing version folder must be kept";
}

TEST(CacheFolder, PathsThatLeaveTheFolderAreRefused) {
    qlmtest::TempFolder dir;
    CacheFolder cache(dir.path(), "quillmere", "1.0.0");
    const char* refused[] = {"", "/etc/passwd", "../x", "a/../../x", "a/..", "..", "a\\b", "C:/x", "c:x"};
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        EXPECT_THROW(cache.resolve(path), CachePathError);
        EXPECT_THROW(cache.writeText(path, "bad"), CachePathError);
        EXPECT_THROW(cache.remove(path), CachePathError);
        EXPECT_THROW(cache.exists(path), CachePathError);
    }
    EXPECT_THROW(cache.resolve(std::string("a\0b", 3)), CachePathError);
    EXPECT_EQ(cache.resolve("a/./b//c.png"), cache.root() / "a" / "b" / "c.png");
    EXPECT_EQ(cache.resolve("a..b/c"), cache.root() / "a..b" / "c");
    EXPECT_THROW(CacheFolder(dir.path(), "..", "1"), CachePathError);
    EXPECT_THROW(CacheFolder(dir.path(), "quillmere", "../1"), CachePathError);
}

TEST(CacheFolder, WritesReadsListsAndDeletes) {
    qlmtest::TempFolder dir;
    CacheFolder cache(dir.path(), "quillmere", "1.0.0");
    cache.write("art/hog/s1.jpg", {1, 2, 3});
    cache.writeText("xml/levels.xml", "<levels/>");
    cache.writeText("xml/levels.xml", "<levels v=\"2\"/>");
    EXPECT_EQ(cache.read("art/hog/s1.jpg"), (std::vector<uint8_t>{1, 2, 3}));
    auto text = cache.read("xml/levels.xml");
    EXPECT_EQ(std::string(text.begin(), text.end()), "<levels v=\"2\"/>");
    EXPECT_THROW(cache.read("xml/levels.xml", 3), std::runtime_error);
    EXPECT_EQ(cache.list(), (std::vector<std::string>{"art/", "xml/"}));
    EXPECT_EQ(cache.list("xml"), (std::vector<std::string>{"levels.xml"})) << "no temporary may be left";
    EXPECT_EQ(cache.fileUrl("xml/levels.xml"), "file://" + (cache.root() / "xml" / "levels.xml").string());

    EXPECT_TRUE(cache.remove("art"));
    EXPECT_FALSE(cache.exists("art/hog/s1.jpg"));
    EXPECT_FALSE(cache.remove("art"));
    cache.makeFolders("a/b");
    EXPECT_EQ(cache.list("a"), (std::vector<std::string>{"b/"}));
}

TEST(CacheFolder, ClearRemovesTheProductFolderAndNextUseRecreatesIt) {
    qlmtest::TempFolder dir;
    CacheFolder cache(dir.path(), "quillmere", "1.0.0");
    cache.writeText("a.txt", "a");
    cache.clear();
    EXPECT_FALSE(fs::exists(dir.path() / "quillmere"));
    EXPECT_FALSE(cache.exists("a.txt"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "quillmere" / "1.0.0"));
}

}  // namespace
}  // namespace rt

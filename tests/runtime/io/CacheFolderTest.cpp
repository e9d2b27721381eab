/*
 * Checks on the real file system that a CacheFolder keeps its files in a folder for one product
 * and version, and that paths leading elsewhere are refused with CachePathError. Two kinds of
 * refusal are covered: paths bad by their text alone, which the static isSafeRelativePath can
 * judge, and well-formed paths that a symlink would carry outside. Each test has a TempFolder of
 * its own as the base, so versions, links and leftovers do not mix between tests.
 */
#include "runtime/io/CacheFolder.h"

#include "runtime/io/FileUrl.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace rt {
namespace {

namespace fs = std::filesystem;

TEST(CacheFolder, FirstUseOfANewVersionRemovesOlderVersions) {
    qlmtest::TempFolder dir;
    // Stands for what an older version left behind; the nested folder means that the removal has
    // to be recursive.
    fs::create_directories(dir.path() / "quillmere" / "1.0.0" / "art");
    fs::create_directories(dir.path() / "unrelated");
    CacheFolder cache(dir.path(), "quillmere", "1.1.0");
    EXPECT_EQ(cache.root(), dir.path() / "quillmere" / "1.1.0");
    EXPECT_TRUE(fs::is_directory(cache.root()));
    EXPECT_FALSE(fs::exists(dir.path() / "quillmere" / "1.0.0"));
    EXPECT_TRUE(fs::exists(dir.path() / "unrelated")) << "only the product folder may be touched";

    cache.writeText("art/a.png", "x");
    // A second object for the same version, as on the next start of the program: it must find the
    // file and not treat the folder as an old one.
    CacheFolder sameVersion(dir.path(), "quillmere", "1.1.0");
    EXPECT_TRUE(sameVersion.exists("art/a.png")) << "an existing version folder must be kept";
}

TEST(CacheFolder, PathsThatLeaveTheFolderAreRefused) {
    qlmtest::TempFolder dir;
    CacheFolder cache(dir.path(), "quillmere", "1.0.0");
    // These include a climb that first steps down ("a/../../x"), one that ends on the root itself
    // ("a/.."), and Windows forms with a backslash or drive letter, which are refused whatever the
    // platform.
    const char* refused[] = {"", "/etc/passwd", "../x", "a/../../x", "a/..", "..", "a\\b", "C:/x", "c:x"};
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        EXPECT_THROW(cache.resolve(path), CachePathError);
        EXPECT_THROW(cache.writeText(path, "bad"), CachePathError);
        EXPECT_THROW(cache.remove(path), CachePathError);
        // Throws instead of answering false, so a forbidden path cannot be taken for a missing
        // file.
        EXPECT_THROW(cache.exists(path), CachePathError);
    }
    // The explicit length keeps the zero byte in the string; built from the bare literal it would
    // be just "a", a valid path.
    EXPECT_THROW(cache.resolve(std::string("a\0b", 3)), CachePathError);
    // A name no file system holds, first or below a folder that is there: refused as a path, not
    // taken for one that leads out.
    cache.makeFolders("art");
    for (std::string path :
         {std::string(256, 'a'), "art/" + std::string(256, 'a'), "x/" + std::string(256, 'a')}) {
        EXPECT_FALSE(CacheFolder::isSafeRelativePath(path));
        EXPECT_THROW(cache.resolve(path), CachePathError);
    }
    // The longest single name accepted here is 255 characters, one less than those refused above.
    EXPECT_EQ(cache.resolve(std::string(255, 'a')), cache.root() / std::string(255, 'a'));
    // Empty and "." segments are dropped, leaving a, b and c.png. Below, two dots inside a longer
    // name are an ordinary part of it; only a segment that is exactly ".." climbs.
    EXPECT_EQ(cache.resolve("a/./b//c.png"), cache.root() / "a" / "b" / "c.png");
    EXPECT_EQ(cache.resolve("a..b/c"), cache.root() / "a..b" / "c");
    // The product and version become folder names under the base, so the constructor holds them to
    // the same rule.
    EXPECT_THROW(CacheFolder(dir.path(), "..", "1"), CachePathError);
    EXPECT_THROW(CacheFolder(dir.path(), "quillmere", "../1"), CachePathError);
}

TEST(CacheFolder, WritesReadsListsAndDeletes) {
    qlmtest::TempFolder dir;
    CacheFolder cache(dir.path(), "quillmere", "1.0.0");
    // Neither art nor art/hog exists yet; writing creates the folders on the way.
    cache.write("art/hog/s1.jpg", {1, 2, 3});
    cache.writeText("xml/levels.xml", "<levels/>");
    cache.writeText("xml/levels.xml", "<levels v=\"2\"/>");
    EXPECT_EQ(cache.read("art/hog/s1.jpg"), (std::vector<uint8_t>{1, 2, 3}));
    auto text = cache.read("xml/levels.xml");
    EXPECT_EQ(std::string(text.begin(), text.end()), "<levels v=\"2\"/>");
    // The second argument limits the size: the file has 15 bytes against 3, and the read fails
    // instead of returning a shortened result.
    EXPECT_THROW(cache.read("xml/levels.xml", 3), std::runtime_error);
    // One level only, with a slash marking folders.
    EXPECT_EQ(cache.list(), (std::vector<std::string>{"art/", "xml/"}));
    EXPECT_EQ(cache.list("xml"), (std::vector<std::string>{"levels.xml"})) << "no temporary may be left";
    EXPECT_EQ(cache.fileUrl("xml/levels.xml"), "file://" + (cache.root() / "xml" / "levels.xml").string());

    // Removing a folder takes its contents too. The result tells whether anything was there, so
    // the repeat below gives false.
    EXPECT_TRUE(cache.remove("art"));
    EXPECT_FALSE(cache.exists("art/hog/s1.jpg"));
    EXPECT_FALSE(cache.remove("art"));
    cache.makeFolders("a/b");
    EXPECT_EQ(cache.list("a"), (std::vector<std::string>{"b/"}));
}

TEST(CacheFolder, PathsThatNameNoFileAreRefusedAndTheFolderIsKept) {
    qlmtest::TempFolder dir;
    CacheFolder cache(dir.path(), "quillmere", "1.0.0");
    cache.writeText("art/a.png", "a");
    // The dot forms name the version folder itself, and the rest name a folder by a trailing slash
    // or dot. If "." were let through, remove could delete the whole cache; plain "art" remains a
    // valid path.
    const char* refused[] = {".", "./", "./.", "art/", "art/.", "art//", "a/./"};
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(CacheFolder::isSafeRelativePath(path));
        EXPECT_THROW(cache.resolve(path), CachePathError);
        EXPECT_THROW(cache.writeText(path, "bad"), CachePathError);
        EXPECT_THROW(cache.remove(path), CachePathError);
        EXPECT_THROW(cache.read(path), CachePathError);
    }
    EXPECT_EQ(cache.read("art/a.png"), (std::vector<uint8_t>{'a'})) << "nothing may empty the version folder";
}

// A symlink planted in the folder that points outside it: no operation may follow it out.
TEST(CacheFolder, PathsStayInsideThroughPlantedSymlinks) {
    qlmtest::TempFolder dir;
    fs::path outside = dir.path() / "outside";
    fs::create_directories(outside);
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // anything reads it.
    std::ofstream(outside / "secret.txt") << "secret";
    CacheFolder cache(dir.path(), "quillmere", "1.0.0");
    fs::create_directory_symlink(outside, cache.root() / "art");
    fs::create_symlink(outside / "secret.txt", cache.root() / "leak.txt");
    struct Row {
        const char* name;
        std::function<void(CacheFolder&)> op;
    };
    const Row rows[] = {
        {"ReadThroughAFolderLink", [](CacheFolder& c) { c.read("art/secret.txt"); }},
        {"ReadAFileLink", [](CacheFolder& c) { c.read("leak.txt"); }},
        {"Exists", [](CacheFolder& c) { c.exists("art/secret.txt"); }},
        {"WriteThroughAFolderLink", [](CacheFolder& c) { c.writeText("art/new.txt", "x"); }},
        {"OverwriteThroughAFolderLink", [](CacheFolder& c) { c.writeText("art/secret.txt", "x"); }},
        {"DeleteThroughAFolderLink", [](CacheFolder& c) { c.remove("art/secret.txt"); }},
        {"MakeFoldersThroughAFolderLink", [](CacheFolder& c) { c.makeFolders("art/sub"); }},
        {"ListAFolderLink", [](CacheFolder& c) { c.list("art"); }},
        {"FileUrl", [](CacheFolder& c) { c.fileUrl("art/secret.txt"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW(row.op(cache), CachePathError);
        // Repeated after each operation to show that a refused call neither removed nor added
        // anything. Listing the root shows the links by name without entering them.
        EXPECT_EQ(cache.list(""), (std::vector<std::string>{"art/", "leak.txt"}));
    }
    std::vector<std::string> outsideNames;
    for (const auto& e : fs::directory_iterator(outside))
        outsideNames.push_back(e.path().filename().string());
    // Looks from the outside: a write or folder creation that followed the link would have left
    // new.txt or sub here.
    EXPECT_EQ(outsideNames, std::vector<std::string>{"secret.txt"});
    std::ifstream in(outside / "secret.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "secret");

    // Deleting a planted link removes the link, not what it points to.
    EXPECT_TRUE(cache.remove("art"));
    EXPECT_TRUE(cache.remove("leak.txt"));
    EXPECT_EQ(cache.list(""), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(outside / "secret.txt"));

    // A link that stays inside the folder is followed.
    cache.writeText("real/a.txt", "a");
    // What counts is where a link ends, not that it is one: alias leads to real, which lies under
    // the root.
    fs::create_directory_symlink(cache.root() / "real", cache.root() / "alias");
    EXPECT_EQ(cache.read("alias/a.txt"), (std::vector<uint8_t>{'a'}));
}

TEST(CacheFolder, FileUrlIsPercentEncoded) {
    qlmtest::TempFolder dir;
    // The space and the "#" sit in the base folder, so the encoding must cover the whole path and
    // not only the part passed to fileUrl.
    CacheFolder cache(dir.path() / "my cache#1", "quillmere", "1.0.0");
    cache.writeText("art/a b%.png", "x");
    std::string url = cache.fileUrl("art/a b%.png");
    EXPECT_EQ(url.find(' '), std::string::npos) << url;
    EXPECT_NE(url.find("my%20cache%231"), std::string::npos) << url;
    // The file's own percent sign becomes %25; left bare it would read as the start of an escape.
    // Decoding below must give back the exact path.
    EXPECT_NE(url.find("a%20b%25.png"), std::string::npos) << url;
    auto back = FileUrl::toPath(url);
    ASSERT_TRUE(back) << url;
    EXPECT_EQ(*back, cache.root() / "art" / "a b%.png");
}

TEST(CacheFolder, ClearRemovesTheProductFolderAndNextUseRecreatesIt) {
    qlmtest::TempFolder dir;
    CacheFolder cache(dir.path(), "quillmere", "1.0.0");
    cache.writeText("a.txt", "a");
    cache.clear();
    // Checked through fs because the next call on the cache creates the folder again, as the last
    // two lines show: exists finds no file, and the version folder is back.
    EXPECT_FALSE(fs::exists(dir.path() / "quillmere"));
    EXPECT_FALSE(cache.exists("a.txt"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "quillmere" / "1.0.0"));
}

}  // namespace
}  // namespace rt

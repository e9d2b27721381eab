/*
 * Builds zip archives in memory, opens them through fromBytes or fromFile and checks listing,
 * reading, refusal and errors. Archives that cannot be opened must fail at once, while an entry
 * with a refused name or damaged data is reported when it is read. Error texts are compared in
 * part only, so the checks hold on to the archive name, the entry name or the reason.
 */
#include "runtime/io/ZipArchive.h"

#include "support/TempFolder.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace rt {
namespace {

using qlmtest::makeZip;

// Repetitive lines compress well, and the running number keeps them distinct. The 2000 lines come
// to 66,890 bytes, a little more than 64 KiB, so an entry of this size does not fit a 16-bit
// length.
std::string longText() {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + " of a compressible entry\n";
    return text;
}

TEST(ZipArchive, ListsAndReadsStoredAndDeflatedEntries) {
    const std::string big = longText();
    auto archive = ZipArchive::fromBytes(makeZip({{"version", "2", true},
                                                  {"library.json", "{\"frameRate\":24}"},
                                                  {"atlases/a0.png", big},
                                                  {"empty", ""}}),
                                         "lib.zip");
    // The list follows the order in which the entries were put into the archive, not the alphabet.
    EXPECT_EQ(archive.entries(),
              (std::vector<std::string>{"version", "library.json", "atlases/a0.png", "empty"}));
    EXPECT_TRUE(archive.refusedEntries().empty());
    EXPECT_EQ(archive.readText("version"), "2");
    EXPECT_EQ(archive.readText("library.json"), "{\"frameRate\":24}");
    EXPECT_EQ(archive.readText("atlases/a0.png"), big);
    EXPECT_EQ(archive.sizeOf("atlases/a0.png"), big.size());
    // An entry of zero bytes exists and reads as an empty result, which is different from a
    // missing entry, whose read throws.
    EXPECT_TRUE(archive.read("empty").empty());
    // The word is only the leading part of an entry name. A folder that has no entry of its own
    // does not count as present.
    EXPECT_FALSE(archive.has("atlases"));
}

TEST(ZipArchive, EntriesThatWouldEscapeAreRefusedAndTheRestStillReads) {
    struct Row {
        const char* name;
    };
    // The rows cover parent steps at the start, in the middle and at the end, a rooted path, a
    // drive letter and backslashes. In the second row one step returns from a to the root and the
    // next goes above it. The last row only gets back to the root, yet is refused as well.
    const Row escaping[] = {{"../evil.txt"}, {"a/../../evil.txt"},  {"/etc/passwd"},
                            {"C:/evil.txt"}, {"dir\\..\\evil.txt"}, {".."},
                            {"a/.."}};
    std::vector<qlmtest::ZipEntry> entries{{"good.txt", "good"}};
    for (const auto& row : escaping) entries.push_back({row.name, "bad"});
    auto archive = ZipArchive::fromBytes(makeZip(entries), "hostile.zip");

    EXPECT_EQ(archive.entries(), (std::vector<std::string>{"good.txt"}));
    EXPECT_EQ(archive.readText("good.txt"), "good");
    EXPECT_EQ(archive.refusedEntries().size(), std::size(escaping));
    for (const auto& row : escaping) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(archive.has(row.name));
        try {
            // A refused name is absent from has, but read still tells it apart from an unknown
            // name by giving the reason in its message.
            archive.read(row.name);
            ADD_FAILURE() << "an escaping entry was read";
        } catch (const ZipError& e) {
            EXPECT_NE(std::string(e.what()).find("outside the archive"), std::string::npos) << e.what();
        }
    }
}

TEST(ZipArchive, SafeNamesIncludeDotsInsideComponents) {
    // Two dots matter only when they are a whole path component. Inside a longer name they are
    // ordinary characters, and a single dot stays in the same folder.
    for (const char* name : {"a..b", "..hidden", "dir/file..txt", "./a"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ZipArchive::isSafeEntryName(name));
    }
}

TEST(ZipArchive, CorruptArchivesFailWithAClearError) {
    auto good = makeZip({{"library.json", longText()}});
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // A zip is found through the end record that closes it, which takes at least 22 bytes. Half
    // the file loses that record completely, and dropping the last 10 bytes leaves it incomplete.
    std::vector<Row> rows{
        {"empty", {}},
        {"not a zip", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"central directory cut", std::vector<uint8_t>(good.begin(), good.end() - 10)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            ZipArchive::fromBytes(row.bytes, "broken.zip");
            ADD_FAILURE() << "a corrupt archive was opened";
        } catch (const ZipError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("[ZipArchive] broken.zip: ", 0), 0u) << e.what();
        }
    }
}

TEST(ZipArchive, DamagedCompressedDataIsReportedOnRead) {
    // The name has 8 characters, so the stream starts near byte 38 and the bytes from 60 to 79 lie
    // inside it. XOR with a non-zero value changes each of them, while the headers stay intact.
    auto bytes = makeZip({{"data.txt", longText()}});
    // Local header (30 bytes + name) then the deflated stream: flip bytes well inside the stream.
    for (size_t i = 60; i < 80; ++i) bytes[i] ^= 0x5A;
    // Opening and reading share one try block, since the test accepts the error from either step
    // as long as it names the archive.
    try {
        auto archive = ZipArchive::fromBytes(bytes, "damaged.zip");
        archive.read("data.txt");
        ADD_FAILURE() << "damaged data was read as good";
    } catch (const ZipError& e) {
        EXPECT_NE(std::string(e.what()).find("damaged.zip"), std::string::npos) << e.what();
    }
}

TEST(ZipArchive, ReadsAreBoundedAndMissingEntriesNamed) {
    auto archive = ZipArchive::fromBytes(makeZip({{"big", std::string(1000, 'x')}}), "a.zip");
    // The limit is inclusive: 1000 bytes fail against 999 and pass against exactly 1000.
    EXPECT_THROW(archive.read("big", 999), ZipError);
    EXPECT_EQ(archive.read("big", 1000).size(), 1000u);
    try {
        archive.read("nope.json");
        ADD_FAILURE();
    } catch (const ZipError& e) {
        EXPECT_NE(std::string(e.what()).find("nope.json"), std::string::npos) << e.what();
    }
}

TEST(ZipArchive, OpensFromAFileAndSurvivesAMove) {
    qlmtest::TempFolder dir;
    auto bytes = makeZip({{"a.txt", "alpha"}});
    auto path = dir.path() / "a.zip";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // fromFile opens the same path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    auto archive = ZipArchive::fromFile(path);
    // From here on reads go through the new object, so it must have taken over everything that
    // reading needs.
    ZipArchive moved = std::move(archive);
    EXPECT_EQ(moved.readText("a.txt"), "alpha");
    EXPECT_THROW(ZipArchive::fromFile(dir.path() / "missing.zip"), ZipError);
    // Even an archive with no entries is longer than 10 bytes, so this bound has to stop the file.
    EXPECT_THROW(ZipArchive::fromFile(path, 10), ZipError) << "the file size bound was not applied";
}

}  // namespace
}  // namespace rt

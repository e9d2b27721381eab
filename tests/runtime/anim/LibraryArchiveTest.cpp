/*
 * Covers reading and writing of library archives: a zip with a version, the model as JSON, an md5
 * of that JSON and the atlas files. Good archives come from the writer, while faulty ones are
 * built from a plain map of entries that each row edits before zipping. Reading must either give
 * back model and files or throw LibraryFormatError, whose message names the fault.
 */
#include "runtime/anim/LibraryArchive.h"

#include <gtest/gtest.h>

#include <functional>

#include "runtime/anim/SampleLibrary.h"
#include "support/ZipFixture.h"

using namespace rt::anim;

namespace {

// The atlas bytes are no real images; reading and writing an archive passes them through
// undecoded. The file names must match the atlases that the sample model lists, or write()
// refuses.
LibraryArchive sampleArchive() {
    LibraryArchive a;
    a.model = fixtures::sampleLibrary();
    a.files["atlas0.png"] = {1, 2, 3, 4};
    a.files["atlas0@2x.png"] = {5, 6, 7, 8, 9};
    return a;
}

using Entries = std::map<std::string, std::string>;

// A zip of exactly the given entries, to build archives the writer would never make.
std::vector<uint8_t> rawZip(const Entries& entries) {
    // Entries are listed in the map's order, sorted by name, so "atlas0.png" comes first whatever
    // the order of insertion.
    std::vector<qlmtest::ZipEntry> list;
    for (const auto& [name, data] : entries) list.push_back({name, data});
    return qlmtest::makeZip(list);
}

Entries validEntries() {
    // The same string serves as the entry and as the input of the md5, because the checksum covers
    // the exact bytes of the JSON.
    std::string json = fixtures::sampleLibrary().toJson();
    return {{"version", "2"},
            {"library.json", json},
            {"md5",
             LibraryArchive::md5Hex(std::span(reinterpret_cast<const uint8_t*>(json.data()), json.size()))},
            {"atlas0.png", "png"},
            {"atlas0@2x.png", "png2"}};
}

}  // namespace

TEST(LibraryArchive, WrittenArchiveReadsBackWithItsAtlasFiles) {
    auto a = sampleArchive();
    auto back = LibraryArchive::read(a.write());
    EXPECT_EQ(back.model, a.model);
    EXPECT_EQ(back.files, a.files);
}

TEST(LibraryArchive, ContentScaleUnpacksOnlyTheChosenGroup) {
    auto bytes = sampleArchive().write();
    auto low = LibraryArchive::read(bytes, 1.0);
    ASSERT_EQ(low.files.size(), 1u);
    EXPECT_TRUE(low.files.count("atlas0.png"));
    // No group has scale 4, so the largest one present is taken.
    auto high = LibraryArchive::read(bytes, 4.0);
    ASSERT_EQ(high.files.size(), 1u);
    EXPECT_TRUE(high.files.count("atlas0@2x.png"));
}

TEST(LibraryArchive, ToleratesBlanksAndUpperCaseInSmallEntriesAndExtraEntries) {
    auto e = validEntries();
    e["version"] = " 2\n";
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (auto& c : e["md5"]) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    e["md5"] += "\r\n";
    e["notes.txt"] = "anything";
    EXPECT_NO_THROW(LibraryArchive::read(rawZip(e)));
}

TEST(LibraryArchive, MalformedArchivesFailNamingTheFault) {
    struct Row {
        const char* name;
        std::function<void(Entries&)> edit;
        const char* message;
    };
    // Version "20" starts with the supported "2", so the whole text has to be compared. A space
    // added to library.json leaves it valid JSON, so only the checksum can notice it.
    const Row rows[] = {
        {"no version", [](Entries& e) { e.erase("version"); }, "missing entry \"version\""},
        {"version 1", [](Entries& e) { e["version"] = "1"; }, "unsupported version \"1\""},
        {"version 20", [](Entries& e) { e["version"] = "20"; }, "unsupported version"},
        {"no library.json", [](Entries& e) { e.erase("library.json"); }, "missing entry \"library.json\""},
        {"no md5", [](Entries& e) { e.erase("md5"); }, "missing entry \"md5\""},
        {"wrong md5", [](Entries& e) { e["md5"] = std::string(32, '0'); }, "checksum"},
        {"md5 of other bytes", [](Entries& e) { e["library.json"] += " "; }, "checksum"},
        {"bad JSON with matching md5",
         [](Entries& e) {
             e["library.json"] = "{not json";
             // The md5 is made to match the nine bad bytes, since a mismatch would be reported as
             // a checksum fault before the JSON is parsed.
             e["md5"] = LibraryArchive::md5Hex(std::span(reinterpret_cast<const uint8_t*>("{not json"), 9));
         },
         "not valid JSON"},
        {"missing atlas file", [](Entries& e) { e.erase("atlas0@2x.png"); },
         "missing atlas file \"atlas0@2x.png\""},
        {"huge version entry", [](Entries& e) { e["version"] = std::string(1000, '2'); }, "too large"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto e = validEntries();
        row.edit(e);
        try {
            LibraryArchive::read(rawZip(e));
            // Records the failure and lets the remaining rows run.
            ADD_FAILURE() << "read without error";
        } catch (const LibraryFormatError& err) {
            EXPECT_NE(std::string(err.what()).find(row.message), std::string::npos) << err.what();
        }
    }
}

TEST(LibraryArchive, BytesThatAreNotAnIntactZipFailCleanly) {
    auto good = rawZip(validEntries());
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Row> rows = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"cut in half",
         std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"cut before the end record", std::vector<uint8_t>(good.begin(), good.end() - 4)},
    };
    // Flip bytes inside the first entry's data (after its local header) to break its CRC.
    auto flipped = good;
    // A zip local header takes 30 bytes plus the name. With the 10 characters of "atlas0.png" and
    // no extra field, the data starts at 40.
    for (std::size_t i = 40; i < 60 && i < flipped.size(); ++i) flipped[i] ^= 0x5a;
    rows.push_back({"corrupt entry data", flipped});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW(LibraryArchive::read(row.bytes), LibraryFormatError);
    }
}

TEST(LibraryArchive, WriterRefusesAModelWhoseAtlasBytesAreMissing) {
    auto a = sampleArchive();
    a.files.erase("atlas0.png");
    // Incomplete input to the writer is the caller's mistake, so it has a different exception type
    // from a damaged archive.
    EXPECT_THROW(a.write(), std::invalid_argument);
}

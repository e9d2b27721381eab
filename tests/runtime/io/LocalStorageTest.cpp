/*
 * Tests LocalStorage, a store of named objects holding keys and values, against real files in a
 * temporary folder. Changes live in memory until flush writes them, so most tests flush one store
 * and then open another on the same path to see what reached the disk. The rest put damaged or
 * leftover files in place first and check what the constructor makes of them. Failures are read
 * from flush's result, lastError and recoveredFile rather than caught.
 */
#include "runtime/io/LocalStorage.h"

#include "runtime/io/AtomicFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace rt {
namespace {

namespace fs = std::filesystem;

void writeRaw(const fs::path& file, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is on file
    // before a store opens it.
    std::ofstream(file, std::ios::binary) << text;
}

// Binary mode keeps the bytes unchanged for comparison; a file that cannot be opened reads as an
// empty string.
std::string readRaw(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LocalStorage, ValuesSurviveAFlushAndAReload) {
    qlmtest::TempFolder dir;
    // The folder "sub" does not exist yet, so flush has to create it.
    auto file = dir.path() / "sub" / "storage.json";
    {
        LocalStorage store(file);
        store.set("state", "guid", "0A1B2C3D-0000-1111-2222-333344445555");
        store.set("state", "cacheClearedOnFirstPlay", true);
        store.set("other", "n", 3);
        EXPECT_TRUE(store.dirty());
        ASSERT_TRUE(store.flush()) << store.lastError();
        EXPECT_FALSE(store.dirty());
    }
    LocalStorage again(file);
    EXPECT_EQ(again.get("state", "guid"), nlohmann::json("0A1B2C3D-0000-1111-2222-333344445555"));
    EXPECT_EQ(again.get("state", "cacheClearedOnFirstPlay"), nlohmann::json(true));
    // Keys come back sorted: guid was set first but is listed last.
    EXPECT_EQ(again.keys("state"), (std::vector<std::string>{"cacheClearedOnFirstPlay", "guid"}));
    // The result tells whether there was something to remove, so the second call gives false.
    EXPECT_TRUE(again.remove("state", "guid"));
    EXPECT_FALSE(again.remove("state", "guid"));
    EXPECT_FALSE(again.get("state", "guid").has_value());
    again.clearObject("other");
    EXPECT_FALSE(again.hasObject("other"));
    // Removals need a flush just as additions do; the third store shows that they reached the
    // file.
    ASSERT_TRUE(again.flush());
    LocalStorage third(file);
    EXPECT_FALSE(third.get("state", "guid"));
    EXPECT_TRUE(third.get("state", "cacheClearedOnFirstPlay"));
    EXPECT_FALSE(third.recoveredFile());
}

TEST(LocalStorage, DynamicValuesRoundTrip) {
    qlmtest::TempFolder dir;
    auto file = dir.path() / "storage.json";
    {
        LocalStorage store(file);
        store.setValue("state", "lastAssetMap", Value::object({{"art/a.png", Value("art/a.v2.png")}}));
        store.setValue("state", "cacheClearedOnFirstPlay", Value(true));
        ASSERT_TRUE(store.flush());
    }
    LocalStorage again(file);
    EXPECT_EQ(again.getValue("state", "lastAssetMap").get("art/a.png").asString(), "art/a.v2.png");
    EXPECT_TRUE(again.getValue("state", "cacheClearedOnFirstPlay").asBool());
    // getValue reports a missing key as undefined, where get returns an empty optional.
    EXPECT_TRUE(again.getValue("state", "absent").isUndefined());
}

TEST(LocalStorage, UnflushedChangesAreNotOnDisk) {
    qlmtest::TempFolder dir;
    auto file = dir.path() / "storage.json";
    {
        LocalStorage store(file);
        store.set("state", "email", "a@b.c");
    }
    // The first store has already been destroyed here, so this also shows that the destructor does
    // not write pending changes.
    EXPECT_FALSE(LocalStorage(file).get("state", "email"));
}

TEST(LocalStorage, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    struct Row {
        const char* name;
        const char* text;
    };
    // The first two texts and the empty one are not JSON at all. The other three parse but have
    // the wrong shape, and the store must treat them the same way instead of using part of them.
    const Row rows[] = {
        {"not json", "{\"format\":1,\"objects\":{\"state\":{\"guid\":"},
        {"binary", "\x01\x02\xff\xfe"},
        {"array root", "[1,2]"},
        {"no objects", "{\"format\":1}"},
        {"object not a map", "{\"format\":1,\"objects\":{\"state\":5}}"},
        {"empty file", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        qlmtest::TempFolder dir;
        auto file = dir.path() / "storage.json";
        writeRaw(file, row.text);
        LocalStorage store(file);
        EXPECT_FALSE(store.hasObject("state"));
        ASSERT_TRUE(store.recoveredFile()) << "the corrupt file was not kept aside";
        EXPECT_EQ(readRaw(*store.recoveredFile()), row.text) << "the kept copy must be the original bytes";
        EXPECT_FALSE(store.lastError().empty());
        // Recovery must leave a working store: new values can be flushed to the original path and
        // read back.
        store.set("state", "guid", "G");
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(LocalStorage(file).get("state", "guid"), nlohmann::json("G"));
    }
}

TEST(LocalStorage, SecondCorruptionKeepsBothCopies) {
    qlmtest::TempFolder dir;
    auto file = dir.path() / "storage.json";
    writeRaw(file, "bad one");
    LocalStorage first(file);
    // Puts a new bad file at the path the first store has already cleared. The second store must
    // choose another name for its copy, or "bad one" would be overwritten.
    writeRaw(file, "bad two");
    LocalStorage second(file);
    ASSERT_TRUE(first.recoveredFile() && second.recoveredFile());
    EXPECT_NE(*first.recoveredFile(), *second.recoveredFile());
    EXPECT_EQ(readRaw(*first.recoveredFile()), "bad one");
    EXPECT_EQ(readRaw(*second.recoveredFile()), "bad two");
}

TEST(LocalStorage, ACrashBeforeTheRenameLeavesTheOldFileAndNoTemporary) {
    qlmtest::TempFolder dir;
    auto file = dir.path() / "storage.json";
    {
        LocalStorage store(file);
        store.set("state", "signedIn", "facebook");
        ASSERT_TRUE(store.flush());
    }
    // What an interrupted write leaves: a half-written temporary beside the real file.
    auto stale = dir.path() / (AtomicFile::temporaryPrefix(file) + "999-0");
    writeRaw(stale, "{\"format\":1,\"obj");
    // Opening the store is enough to remove the leftover; no flush is involved.
    LocalStorage after(file);
    EXPECT_EQ(after.get("state", "signedIn"), nlohmann::json("facebook"));
    EXPECT_FALSE(after.recoveredFile());
    EXPECT_FALSE(fs::exists(stale)) << "stale temporaries must be cleaned up";
}

TEST(LocalStorage, AFailedWriteIsReportedNotThrown) {
    qlmtest::TempFolder dir;
    // The store's folder is a plain file, so nothing can be written there.
    writeRaw(dir.path() / "notafolder", "");
    auto file = dir.path() / "notafolder" / "storage.json";
    // Opening a store at an unusable path does not throw; the trouble shows only once flush
    // returns false.
    LocalStorage store(file);
    store.set("state", "k", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_NE(store.lastError().find("[AtomicFile]"), std::string::npos) << store.lastError();
    // The change stays pending after the failure, so a later flush can still write it.
    EXPECT_TRUE(store.dirty());
}

}  // namespace
}  // namespace rt

// Flushes twice because the second write replaces an existing file, and the private mode must hold
// for the replacement too.
TEST(LocalStorage, TheFileIsReadableByItsUserAlone) {
    qlmtest::TempFolder dir;
    auto file = dir.path() / "storage.json";
    rt::LocalStorage store(file);
    store.set("state", "guid", "0A1B2C3D-0000-1111-2222-333344445555");
    ASSERT_TRUE(store.flush()) << store.lastError();
    store.set("state", "email", "a@b.c");
    ASSERT_TRUE(store.flush()) << store.lastError();
    using std::filesystem::perms;
    perms mode = std::filesystem::status(file).permissions();
    // Masks out the owner's bits, so any right left for group or others fails: a mode of 0644
    // would leave 0044, while 0600 leaves none.
    EXPECT_EQ(mode & (perms::group_all | perms::others_all), perms::none);
    EXPECT_NE(mode & perms::owner_read, perms::none);
}

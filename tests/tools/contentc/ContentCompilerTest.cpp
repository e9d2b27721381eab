/*
 * Runs the content compiler on small made-up sources and on the repository's sample content, then
 * judges it by exit status, printed text and the files it leaves. A test that writes does so below
 * its own TempDir, so no test needs another to have run. Successful runs are checked through their
 * files, such as asset_map.json, which maps logical paths to versioned ones; malformed data must
 * give status 1 and a known message fragment. EveryPathOfTheAssetMapExists compiles nothing and
 * needs the build's own output to be there already.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ContentcHarness.h"

using namespace contentc_test;

namespace {

// The smallest source that compiles: one data file with a manifest-free layout.
void writeMinimalSource(const fs::path& root) {
    writeAll(root / "xml" / "levels.xml",
             "<Levels>\n  <Level Level=\"0\" Xp=\"0\"/>\n  <Level Level=\"1\" Xp=\"200\"/>\n</Levels>\n");
    // OK is the one string defined, so the made-up data files below lean on it for titles and
    // display names that must resolve.
    writeAll(root / "xml" / "en-us" / "strings.xml",
             "<Strings context=\"game\">\n  <String id=\"OK\">OK</String>\n</Strings>\n");
}

}  // namespace

TEST(ContentCompiler, CompilingTwiceGivesIdenticalBytes) {
    TempDir first, second;
    RunResult a = compile(sourceContent(), first.path() / "out");
    RunResult b = compile(sourceContent(), second.path() / "out");
    ASSERT_EQ(a.status, 0) << a.output;
    ASSERT_EQ(b.status, 0) << b.output;
    auto filesA = snapshot(first.path() / "out");
    auto filesB = snapshot(second.path() / "out");
    // Two empty snapshots would compare equal, so emptiness is ruled out first. Equal sizes plus
    // every name of the first found in the second then prove that both hold the same names.
    ASSERT_FALSE(filesA.empty());
    ASSERT_EQ(filesA.size(), filesB.size());
    for (const auto& [name, bytes] : filesA) {
        // This has to stop the test before the next line, where operator[] would insert an empty
        // entry for a missing name.
        ASSERT_TRUE(filesB.count(name)) << name << " only in the first output";
        // Comparing inside EXPECT_TRUE keeps a failure from printing the bytes of both files,
        // which EXPECT_EQ would do.
        EXPECT_TRUE(bytes == filesB[name]) << name << " differs between two compilations";
    }
}

TEST(ContentCompiler, EveryPathOfTheAssetMapExists) {
    fs::path root = builtContent();
    ASSERT_TRUE(fs::exists(root / "asset_map.json")) << "the build should have compiled " << root;
    auto map = nlohmann::json::parse(readAll(root / "asset_map.json"));
    ASSERT_TRUE(map.is_object());
    EXPECT_GT(map.size(), 0u);
    for (const auto& [logical, versioned] : map.items()) {
        std::string path = versioned.get<std::string>();
        EXPECT_NE(path, logical) << "a served path must carry its version";
        EXPECT_TRUE(fs::is_regular_file(root / path)) << logical << " -> " << path << " is missing";
    }
}

// Two compilations of one source folder, with Xp going from 200 to 300 in between: the changed
// levels.xml must get a new name while the untouched strings.xml keeps its own.
TEST(ContentCompiler, VersionedNameChangesWithContentAndKeepsArchiveSuffixes) {
    TempDir dir;
    writeMinimalSource(dir.path() / "src");
    writeAll(dir.path() / "src" / "art" / "ui" / "Hud_atf.zip", "A");
    writeAll(dir.path() / "src" / "art" / "ui" / "HudUncompressedAssets.zip", "B");
    RunResult first = compile(dir.path() / "src", dir.path() / "out1");
    ASSERT_EQ(first.status, 0) << first.output;
    auto map1 = nlohmann::json::parse(readAll(dir.path() / "out1" / "asset_map.json"));
    std::string atf = map1["art/ui/Hud_atf.zip"];
    std::string plain = map1["art/ui/HudUncompressedAssets.zip"];
    // Putting the version just before .zip would break this, since the name would no longer end in
    // _atf.zip. It has to go ahead of the whole suffix.
    EXPECT_TRUE(atf.ends_with("_atf.zip")) << atf;
    EXPECT_TRUE(plain.ends_with("UncompressedAssets.zip")) << plain;

    writeAll(dir.path() / "src" / "xml" / "levels.xml",
             "<Levels>\n  <Level Level=\"0\" Xp=\"0\"/>\n  <Level Level=\"1\" Xp=\"300\"/>\n</Levels>\n");
    RunResult second = compile(dir.path() / "src", dir.path() / "out2");
    ASSERT_EQ(second.status, 0) << second.output;
    auto map2 = nlohmann::json::parse(readAll(dir.path() / "out2" / "asset_map.json"));
    EXPECT_NE(map1["xml/levels.xml"], map2["xml/levels.xml"]);
    // An unchanged file keeps its name, so the version cannot come from something that differs
    // between runs, such as a time or a build counter.
    EXPECT_EQ(map1["xml/en-us/strings.xml"], map2["xml/en-us/strings.xml"]);
}

// The compiler must tell its own earlier output from somebody else's files before it clears a
// folder. The same folder is tried in three states: holding a foreign file, with that file
// removed, and holding a finished output.
TEST(ContentCompiler, RefusesToEmptyAForeignFolder) {
    TempDir dir;
    writeMinimalSource(dir.path() / "src");
    writeAll(dir.path() / "out" / "precious.txt", "keep me");
    RunResult result = compile(dir.path() / "src", dir.path() / "out");
    EXPECT_NE(result.status, 0);
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "precious.txt"));
    // Its own earlier output it replaces.
    fs::remove(dir.path() / "out" / "precious.txt");
    ASSERT_EQ(compile(dir.path() / "src", dir.path() / "out").status, 0);
    RunResult again = compile(dir.path() / "src", dir.path() / "out");
    EXPECT_EQ(again.status, 0) << again.output;
}

struct MalformedCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores; GoogleTest aborts on other names.
    const char* name;
    const char* file;
    const char* text;
    // Searched for as a substring, so a row may give just the start: "xml/tutorial.xml:4:" pins
    // the place and leaves the wording open.
    const char* expected;  // file:line and the words of the message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MalformedCase. Without it a parameter would be printed as raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

class MalformedDataFile : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedDataFile, StopsTheBuildNamingFileAndLine) {
    const MalformedCase& c = GetParam();
    TempDir dir;
    writeMinimalSource(dir.path() / "src");
    // Must follow writeMinimalSource: for rows on xml/levels.xml the other order would put the
    // good file back and the compilation would succeed.
    writeAll(dir.path() / "src" / c.file, c.text);
    RunResult result = compile(dir.path() / "src", dir.path() / "out");
    // Exactly 1 is wanted, so 127 from a shell that cannot find the tool, or -1 from a run that
    // never started, does not pass for a rejection.
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find(c.expected), std::string::npos) << "output was: " << result.output;
}

const MalformedCase MALFORMED[] = {
    {"UnclosedElement", "xml/levels.xml", "<Levels>\n  <Level Level=\"0\" Xp=\"0\"/>\n  <Level>\n</Levels>\n",
     "xml/levels.xml:4: malformed XML"},
    {"LevelNotANumber", "xml/levels.xml",
     "<Levels>\n  <Level Level=\"0\" Xp=\"0\"/>\n  <Level Level=\"1\" Xp=\"lots\"/>\n</Levels>\n",
     "xml/levels.xml:3: attribute Xp of <Level> is not a whole number"},
    {"LevelMissingAttribute", "xml/levels.xml", "<Levels>\n\n  <Level Level=\"0\"/>\n</Levels>\n",
     "xml/levels.xml:3: <Level> lacks the attribute Xp"},
    {"WrongRoot", "xml/staffing.xml", "<Staff/>\n", "xml/staffing.xml:1: root element must be <Staffing>"},
    {"ConfigWithoutPhone", "xml/config.xml",
     "<Config>\n <NUM_CHAPTERS value=\"10\"/>\n <NUM_PREMIUM_CHAPTERS value=\"0\"/>\n"
     " <NUM_DIFFERENCE_CHAPTERS value=\"0\"/>\n <ISO_SHEETS>\n  <pc value=\"a\"/>\n  <tablet_high "
     "value=\"a\"/>\n"
     "  <tablet_low value=\"a\"/>\n </ISO_SHEETS>\n <STATIC_CONTENT_URL value=\"http://x\"/>\n</Config>\n",
     "xml/config.xml:5: <ISO_SHEETS> has no sheet list for the target phone"},
    {"ManifestUnknownType", "xml/asset_manifest.xml",
     "<Assets>\n  <xml id=\"CONFIG\" path=\"xml/config.xml\"/>\n</Assets>\n",
     "xml/asset_manifest.xml:2: unknown asset type <xml>"},
    {"StringWithOpenBrace", "xml/pt-br/strings.xml",
     "<Strings context=\"game\">\n  <String id=\"OK\">OK {name</String>\n</Strings>\n",
     "xml/pt-br/strings.xml:2: unbalanced open brace in the text of OK"},
    {"KeyMissingFromStrings", "xml/shares.xml",
     "<Shares>\n  <Share name=\"Level_Up\">\n    <Title>SHARE_LEVEL_UP_TITLE</Title>\n"
     "    <Image>levelup</Image>\n  </Share>\n</Shares>\n",
     "xml/shares.xml:3: localisation key SHARE_LEVEL_UP_TITLE is missing from xml/en-us/strings.xml"},
    {"SceneThresholdsFall", "xml/scenes.xml",
     "<Scenes>\n <Standard>\n  <SceneChapter display=\"OK\" order=\"1\">\n"
     "   <Scene name=\"scnA\" chapter=\"1\" display=\"OK\" appealCost=\"0\" premiumCost=\"5\" energy=\"10\""
     " findCount=\"12\" level1=\"10\" level2=\"5\" level3=\"30\" level4=\"40\" level5=\"50\" "
     "music=\"HO_PEACEFUL\"/>\n"
     "  </SceneChapter>\n </Standard>\n</Scenes>\n",
     "xml/scenes.xml:4: mastery thresholds of scnA must rise"},
    {"DefaultZoomNotALevel", "xml/isoconfig.xml",
     "<isoconfig>\n  <zoom levels=\"0.5, 1\" default=\"0.75\"/>\n</isoconfig>\n",
     "xml/isoconfig.xml:2: the default zoom is not one of the zoom levels"},
    {"IsoIdBeginsAnotherIdsArt", "iso/sheets.json",
     "{\"s\": {\"path\": \"art/iso/s\", \"tiles\": [{\"id\": \"Tree\", \"kind\": \"object\"},"
     " {\"id\": \"TreeHouse\", \"kind\": \"object\"}]}}",
     "sheet s: tile id Tree is the beginning of the art name TreeHouse0001 of TreeHouse"},
    {"PackOfUnknownItem", "xml/packs.xml",
     "<Packs>\n  <Pack packageId=\"p\" itemId=\"nothing\" quantity=\"2\"/>\n</Packs>\n",
     "xml/packs.xml:2: pack row names no item: p"},
    {"ScriptTriggerNamesNothing", "xml/script/chapter_01.xml",
     "<chapter>\n  <quest id=\"q1\">\n    <title>OK</title>\n    <triggers>q0</triggers>\n  "
     "</quest>\n</chapter>\n",
     "xml/script/chapter_01.xml:4: trigger names no quest: q0"},
    {"ScriptUnknownTaskType", "xml/script/chapter_01.xml",
     "<chapter>\n  <quest id=\"q1\">\n    <title>OK</title>\n    <action id=\"a\" type=\"FlyAction\"/>\n"
     "  </quest>\n</chapter>\n",
     "xml/script/chapter_01.xml:4: unknown task type FlyAction"},
    {"TutorialNextEventNamesNothing", "xml/tutorial.xml",
     "<tutorial>\n  <event>\n    <id>start</id>\n    <nextEvent>later</nextEvent>\n  </event>\n</tutorial>\n",
     "xml/tutorial.xml:4: next event names no event: later"},
    {"TutorialUnknownCommand", "xml/tutorial.xml",
     "<tutorial>\n  <event>\n    <id>start</id>\n    <flyAway/>\n  </event>\n</tutorial>\n",
     "xml/tutorial.xml:4: unknown tutorial command flyAway"},
    {"TutorialMisclickWithoutAllowed", "xml/tutorial.xml",
     "<tutorial>\n  <event>\n    <id>start</id>\n    <onMisclick/>\n  </event>\n</tutorial>\n",
     "xml/tutorial.xml:4:"},
    {"TutorialMisclickUnknownTrigger", "xml/tutorial.xml",
     "<tutorial>\n  <event>\n    <id>start</id>\n    <onMisclick>\n      <allowed>\n"
     "        <trigger><type>wink</type></trigger>\n      </allowed>\n    </onMisclick>\n  </event>\n"
     "</tutorial>\n",
     "xml/tutorial.xml:6: unknown trigger type wink"},
    {"SceneItemsAndAtlasDisagree", "scenes/bad.json",
     "{\"id\": \"scnbad\", \"width\": 64, \"height\": 64, \"picture\": \"art/hog/scenes/bad\",\n"
     " \"items\": \"xml/hog/scenes/bad_items.xml\", \"sky\": \"#ffffff\", \"hill\": \"#00ff00\",\n"
     " \"ground\": \"#008800\", \"seed\": 1, \"objects\": [\n"
     "  {\"name\": \"OK\", \"texture\": \"ho_x\", \"emoji\": \"🎈\", \"difficulty\": 1, \"quantity\": 1,\n"
     "   \"placements\": [{\"x\": 20, \"y\": 20, \"size\": 16}]},\n"
     "  {\"name\": \"OK\", \"texture\": \"ho_x\", \"emoji\": \"🎈\", \"difficulty\": 1, \"quantity\": 1,\n"
     "   \"placements\": [{\"x\": 40, \"y\": 40, \"size\": 16}]}]}\n",
     "items file and atlas disagree: Could not find hidden object for ho texture:  ho_x2"},
    {"FontLacksAGlyph", "fonts/f.json",
     "{\"art/fonts/F\": {\"face\": \"F\", \"font\": \"serif-bold\", \"size\": 32, \"chars\": \"A\u4e00\"}}",
     "font art/fonts/F: the font has no glyph for U+4E00"},
    {"FontSizeOutOfRange", "fonts/f.json",
     "{\"art/fonts/F\": {\"face\": \"F\", \"font\": \"serif-bold\", \"size\": 2, \"chars\": \"A\"}}",
     "font art/fonts/F: size out of range"},
    {"FontOfUnknownFamily", "fonts/f.json",
     "{\"art/fonts/F\": {\"face\": \"F\", \"font\": \"comic\", \"size\": 32, \"chars\": \"A\"}}",
     "font art/fonts/F:"},
};

// The last argument makes each row's name the end of the test's name, as in
// Cases/MalformedDataFile.StopsTheBuildNamingFileAndLine/WrongRoot, so one row can be run alone
// with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedDataFile, testing::ValuesIn(MALFORMED),
                         [](const testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

TEST(ContentCompiler, ContactSheetOfEveryLibraryIsAPicture) {
    TempDir dir;
    fs::path sheet = dir.path() / "sheet.png";
    RunResult result =
        runCompiler("--preview \"" + sheet.string() + "\" \"" + sourceContent().string() + "\"");
    ASSERT_EQ(result.status, 0) << result.output;
    std::string bytes = readAll(sheet);
    // A PNG file opens with an eight-byte signature, so more than 8 bytes means something follows
    // it. Bytes 1 to 3 of that signature spell PNG; byte 0 is not a letter.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    RunResult missing = runCompiler("--preview \"" + sheet.string() + "\" \"" + sourceContent().string() +
                                    "\" NoSuchLibrary");
    EXPECT_EQ(missing.status, 1) << "an unknown library is an error, not an empty sheet";
}

// A task names a town object or a scene of the sample catalogues, checked over the whole sample.
TEST(ContentCompiler, AScriptTaskNamesAKnownObjectOrScene) {
    struct Case {
        const char* type;
        const char* object;
        const char* expected;
    };
    for (auto [type, object, expected] :
         {Case{"BuildTileAction", "nowhere",
               "xml/script/chapter_xmas.xml:5: the task names no town object: nowhere"},
          Case{"StartSceneAction", "scnnowhere",
               "xml/script/chapter_xmas.xml:5: the task names no scene: scnnowhere"}}) {
        SCOPED_TRACE(type);
        TempDir dir;
        fs::copy(sourceContent(), dir.path() / "src", fs::copy_options::recursive);
        writeAll(
            dir.path() / "src" / "xml" / "script" / "chapter_xmas.xml",
            std::string(
                "<chapter>\n  <quest id=\"x1\">\n    <title>OK</title>\n    <action id=\"x1a\" type=\"") +
                type + "\">\n      <object>" + object + "</object>\n    </action>\n  </quest>\n</chapter>\n");
        RunResult result = compile(dir.path() / "src", dir.path() / "out");
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_NE(result.output.find(expected), std::string::npos) << result.output;
    }
}

TEST(ContentCompiler, EveryBeaconHasALandmarkWithItsStaffPositions) {
    // Replaces the minimal strings file: OK is kept for the description, TOWER and KEEPER are
    // added for the tile and the positions.
    const std::string strings =
        "<Strings context=\"game\">\n  <String id=\"OK\">OK</String>\n  <String id=\"TOWER\">Tower</String>\n"
        "  <String id=\"KEEPER\">Keeper</String>\n</Strings>\n";
    const std::string objects =
        "<TileType id=\"object\" source=\"TERRAIN_SWF\">\n"
        "  <IsoTile internalId=\"tower\" displayName=\"TOWER\" width=\"2\" depth=\"2\" subgroups=\"beacon\" "
        "friends=\"2\"/>\n</TileType>\n";
    const struct {
        const char* name;
        const char* staffing;
        const char* expected;  // empty: compiles
    } cases[] = {
        {"two positions for two staff",
         "<Staffing>\n  <Landmark tile=\"tower\" description=\"OK\">\n    <Position "
         "id=\"1\">KEEPER</Position>\n"
         "    <Position id=\"2\">KEEPER</Position>\n  </Landmark>\n</Staffing>\n",
         ""},
        {"one position short",
         "<Staffing>\n  <Landmark tile=\"tower\" description=\"OK\">\n    <Position "
         "id=\"1\">KEEPER</Position>\n  </Landmark>\n"
         "</Staffing>\n",
         "xml/iso_objects.xml:2: the beacon tower needs 2 staff, its landmark lists positions 1 to 1"},
        {"no landmark",
         "<Staffing>\n  <Landmark tile=\"hut\" description=\"OK\">\n    <Position "
         "id=\"1\">KEEPER</Position>\n  </Landmark>\n"
         "</Staffing>\n",
         "xml/iso_objects.xml:2: the beacon tower has no landmark in the staffing file"},
    };
    for (const auto& c : cases) {
        // The checks below are EXPECTs, so the remaining cases run after a failure; this trace
        // tells which case it was.
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeMinimalSource(dir.path() / "src");
        writeAll(dir.path() / "src" / "xml" / "en-us" / "strings.xml", strings);
        writeAll(dir.path() / "src" / "xml" / "iso_objects.xml", objects);
        writeAll(dir.path() / "src" / "xml" / "staffing.xml", c.staffing);
        RunResult result = compile(dir.path() / "src", dir.path() / "out");
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(result.status, 0) << result.output;
        } else {
            EXPECT_EQ(result.status, 1) << result.output;
            EXPECT_NE(result.output.find(c.expected), std::string::npos) << "output was: " << result.output;
        }
    }
}

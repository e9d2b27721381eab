/*
 * Checks that writing and parsing a library description agree, that absent optional keys get
 * defaults, and that bad input ends in LibraryFormatError. The valid input comes from
 * fixtures::sampleLibrary(): the round trip writes it with toJson() and parses it back, while the
 * table of faults turns that same text into a json tree, damages one spot and dumps it again. The
 * row edits address the sample by position, so reordering its movies, layers or keyframes changes
 * what a row breaks. The choice of texture group is tested apart, on groups built by hand.
 */
#include "runtime/anim/LibraryModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "runtime/anim/SampleLibrary.h"

using namespace rt::anim;
using nlohmann::json;

TEST(LibraryModel, WrittenDescriptionReadsBackUnchanged) {
    LibraryModel lib = fixtures::sampleLibrary();
    // The sample sets neither the format nor the md5, so a writer that dropped these keys would go
    // unnoticed if they were not given values here.
    lib.textureFormat = TextureFormat::Atf;
    lib.md5 = "0123abcd";
    LibraryModel back = LibraryModel::parse(lib.toJson());
    EXPECT_EQ(back, lib);
    // Equality would miss a field that operator== left out, so some values are also compared with
    // the sample's own numbers. The parentheses around Vec2{40, 20} keep the macro from splitting
    // its arguments at the comma.
    EXPECT_EQ(back.movies[0].layers[0].keyframes[1].loc, (Vec2{40, 20}));
    EXPECT_EQ(back.movies[0].layers[1].keyframes[0].pivot, (Vec2{3, 4}));
    EXPECT_TRUE(back.movies[2].layers[0].flipbook);
}

TEST(LibraryModel, AbsentOptionalKeysTakeTheirDefaults) {
    auto lib = LibraryModel::parse(R"({"frameRate": 24, "movies": [{"id": "M", "layers": [
        {"name": "a", "keyframes": [{"index": 0, "duration": 3}]},
        {"name": "b", "flipbook": false, "keyframes": []}]}], "textureGroups": []})");
    EXPECT_EQ(lib.frameRate, 24);
    EXPECT_EQ(lib.textureFormat, TextureFormat::Png);
    EXPECT_FALSE(lib.md5);
    const auto& k = lib.movies[0].layers[0].keyframes[0];
    EXPECT_FALSE(k.ref);
    EXPECT_EQ(k.loc, (Vec2{0, 0}));
    EXPECT_EQ(k.scale, (Vec2{1, 1}));
    EXPECT_EQ(k.skew, (Vec2{0, 0}));
    EXPECT_EQ(k.pivot, (Vec2{0, 0}));
    EXPECT_EQ(k.alpha, 1);
    EXPECT_TRUE(k.visible);
    EXPECT_EQ(k.ease, 0);
    EXPECT_TRUE(k.tweened);
    EXPECT_FALSE(k.label);
    EXPECT_FALSE(lib.movies[0].layers[0].flipbook);
    // A "flipbook" key marks the layer whatever its value.
    EXPECT_TRUE(lib.movies[0].layers[1].flipbook);
    // Layer "a" ends at 0 + 3 = 3, and the empty layer "b" adds nothing to the length.
    EXPECT_EQ(lib.movies[0].frameCount(), 3);
}

TEST(LibraryModel, MalformedDescriptionsFailNamingTheFault) {
    using Edit = std::function<void(json&)>;
    struct Row {
        const char* name;
        Edit edit;
        // A part of the error text, so the parser may add details about where the fault lies.
        const char* message;
    };
    // Some rows rely on the sample's shape. The first "face" keyframe covers frames 0 to 3, so
    // moving the second from index 4 to 2 makes them overlap. "Screen" already shows "Button", so
    // pointing "Button" at "Screen" closes a loop of two movies.
    const Row rows[] = {
        {"missing frameRate", [](json& j) { j.erase("frameRate"); }, "missing \"frameRate\""},
        {"frameRate text", [](json& j) { j["frameRate"] = "30"; }, "not a number"},
        {"frameRate zero", [](json& j) { j["frameRate"] = 0; }, "frameRate"},
        {"missing movies", [](json& j) { j.erase("movies"); }, "missing \"movies\""},
        {"missing textureGroups", [](json& j) { j.erase("textureGroups"); }, "missing \"textureGroups\""},
        {"movies not a list", [](json& j) { j["movies"] = json::object(); }, "not a list"},
        {"unknown texture format", [](json& j) { j["textureFormat"] = "dds"; }, "unknown format"},
        {"keyframe without index",
         [](json& j) { j["movies"][0]["layers"][0]["keyframes"][0].erase("index"); }, "missing \"index\""},
        {"duration zero", [](json& j) { j["movies"][0]["layers"][0]["keyframes"][0]["duration"] = 0; },
         "duration"},
        {"fractional index", [](json& j) { j["movies"][0]["layers"][0]["keyframes"][1]["index"] = 4.5; },
         "whole number"},
        {"overlapping keyframes", [](json& j) { j["movies"][0]["layers"][0]["keyframes"][1]["index"] = 2; },
         "overlaps"},
        {"loc of three",
         [](json& j) {
             j["movies"][0]["layers"][0]["keyframes"][1]["loc"] = {1, 2, 3};
         },
         "list of 2 numbers"},
        {"alpha text", [](json& j) { j["movies"][0]["layers"][0]["keyframes"][1]["alpha"] = "half"; },
         "not a number"},
        {"ease beyond one", [](json& j) { j["movies"][0]["layers"][0]["keyframes"][1]["ease"] = 2; },
         "-1..1"},
        {"unknown ref", [](json& j) { j["movies"][0]["layers"][0]["keyframes"][0]["ref"] = "Nope"; },
         "unknown symbol \"Nope\""},
        {"flipbook of a movie",
         [](json& j) { j["movies"][2]["layers"][0]["keyframes"][0]["ref"] = "Button"; }, "is not a texture"},
        {"movie contains itself",
         [](json& j) { j["movies"][0]["layers"][0]["keyframes"][0]["ref"] = "Button"; }, "contains itself"},
        {"movies contain each other",
         [](json& j) { j["movies"][0]["layers"][0]["keyframes"][0]["ref"] = "Screen"; }, "contains itself"},
        {"movie defined twice", [](json& j) { j["movies"].push_back(j["movies"][0]); }, "defined twice"},
        {"texture twice in a group",
         [](json& j) {
             auto& t = j["textureGroups"][0]["atlases"][0]["textures"];
             t.push_back(t[0]);
         },
         "twice in a group"},
        {"rect of three",
         [](json& j) {
             j["textureGroups"][0]["atlases"][0]["textures"][0]["rect"] = {0, 0, 1};
         },
         "list of 4 numbers"},
        {"negative rect", [](json& j) { j["textureGroups"][0]["atlases"][0]["textures"][0]["rect"][2] = -1; },
         "outside"},
        {"scaleFactor zero", [](json& j) { j["textureGroups"][0]["scaleFactor"] = 0; }, "scaleFactor"},
        {"atlas without file", [](json& j) { j["textureGroups"][0]["atlases"][0].erase("file"); },
         "missing \"file\""},
    };
    const json base = json::parse(fixtures::sampleLibrary().toJson());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new copy for each row keeps the edits from piling up; otherwise the frameRate erased
        // by the first row would also be missing in later ones.
        json j = base;
        row.edit(j);
        // EXPECT_THROW cannot look at the message, so the catch is written out. An exception of
        // another type passes through and gtest reports it as a failure.
        try {
            LibraryModel::parse(j.dump());
            ADD_FAILURE() << "parsed without error";
        } catch (const LibraryFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
        }
    }
}

TEST(LibraryModel, TextThatIsNotADescriptionFailsCleanly) {
    // "[1, 2]" is valid JSON with a list at the top instead of an object, and the last row holds
    // bytes that are not valid UTF-8.
    const char* rows[] = {"", "{", "[1, 2]", "{\"frameRate\": 30, \"movies\": [], \"textureGroups\": [}",
                          "\xff\xfe garbage"};
    for (const char* text : rows) {
        SCOPED_TRACE(text);
        EXPECT_THROW(LibraryModel::parse(text), LibraryFormatError);
    }
    // Ten thousand lists opened and not closed: such depth has to end in the same exception type,
    // not in an exhausted stack.
    EXPECT_THROW(LibraryModel::parse(std::string(10000, '[')), LibraryFormatError);
}

TEST(LibraryModel, TextureGroupIsTheLargestNotAboveTheContentScaleElseTheSmallest) {
    LibraryModel lib;
    EXPECT_EQ(lib.textureGroupFor(1), nullptr);
    // The groups are unsorted, so taking the first that fits would fail: at content scale 1 that
    // is 0.5, but 1 is expected.
    lib.textureGroups = {{2, {}}, {0.5, {}}, {1, {}}};
    struct Row {
        double contentScale;
        double expected;
    };
    // At 1.5 both 0.5 and 1 fit and the larger wins. At 0.25 none fits, so the smallest, 0.5, is
    // used.
    const Row rows[] = {{1, 1}, {1.5, 1}, {2, 2}, {3, 2}, {0.5, 0.5}, {0.75, 0.5}, {0.25, 0.5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.contentScale);
        ASSERT_NE(lib.textureGroupFor(row.contentScale), nullptr);
        EXPECT_EQ(lib.textureGroupFor(row.contentScale)->scaleFactor, row.expected);
    }
}

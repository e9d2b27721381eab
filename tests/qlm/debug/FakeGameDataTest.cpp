// The debug test data: the test scene's loader registration (and that the content holds each file
// it names), the made-up launch parameters, and the local debug settings it takes its token from.
#include <gtest/gtest.h>

#include <fstream>

#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "qlm/debug/DebugSettings.h"
#include "qlm/debug/FakeGameData.h"
#include "support/CompiledContent.h"
#include "support/TempFolder.h"

namespace qlm::debug {
namespace {

// The loader's manifest lives in a singleton. Resetting before and after each test keeps entries
// registered by init from reaching another test, in either direction.
class FakeGameDataTest : public ::testing::Test {
protected:
    void SetUp() override { tarnwick::core::SingletonRegistry::resetAll(); }
    void TearDown() override { tarnwick::core::SingletonRegistry::resetAll(); }
};

TEST_F(FakeGameDataTest, InitRegistersTheTestSceneFilesThatTheContentHolds) {
    // The hosts play no part here, as the test reads only the manifest that init fills.
    FakeGameData(" ", " ").init();
    struct Row {
        const char* id;
        const char* path;
        const char* type;
    } rows[] = {
        {"RABBITHOLE_SCENE", "img/hog/scenes/RabbitHole.png", "Image"},
        {"RABBITHOLE_SCENE_XML", "xml/hog/scenes/RabbitHole.xml", "Xml"},
        {"RABBITHOLE_SCENE_ITEMS_XML", "xml/hog/scenes/RabbitHole_items.xml", "Xml"},
        {"RABBITHOLE_SCENE_ANIM", "img/hog/scenes/Ch3_TheRabbitHole_Ambients.png", "Image"},
        {"RABBITHOLE_SCENE_ANIM_XML", "xml/hog/scenes/Ch3_TheRabbitHole_Ambients.xml", "Xml"},
    };
    auto& manifest = tarnwick::loading::GlobalLoader::instance().manifest();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        auto entry = manifest.find(r.id);
        // Ends the test if the id was never registered, because the next lines read through the
        // entry.
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->path(), r.path);
        EXPECT_EQ(entry->type(), r.type);
        // The files themselves are checked only where compiled content is present; without it the
        // test still covers ids, paths and types.
        if (qlmtest::compiledContentExists()) {
            EXPECT_FALSE(qlmtest::compiledFile(r.path).empty()) << "the compiled content lacks the file";
        }
    }
    if (qlmtest::compiledContentExists()) {
        // The scene's XML has to name its picture, whereas the thumbnail list must not mention it.
        EXPECT_NE(qlmtest::compiledFile("xml/hog/scenes/RabbitHole.xml").find("RabbitHole.png"),
                  std::string::npos);
        EXPECT_EQ(qlmtest::compiledFile("art/hog/Thumbnails.xml").find("RabbitHole.png"), std::string::npos)
            << "the test scene is not on the map";
    }
}

TEST_F(FakeGameDataTest, LoadingParametersNameTheDevelopmentHosts) {
    // Two different hosts show that the first argument ends up as the platform host and the second
    // as the backend host.
    FakeGameData data("platform-dev.example:80", "game-dev.example:81");
    rt::Value p = data.makeLoadingParameters();
    EXPECT_EQ(p.get("platform_host").toString(), "platform-dev.example:80");
    EXPECT_EQ(p.get("backend_host").toString(), "game-dev.example:81");
    EXPECT_EQ(p.get("fb_sig_locale").toString(), "en_US");
    EXPECT_EQ(p.get("pl_appId").toNumber(), 25);
    EXPECT_EQ(p.get("container").toString(), "DEBUG");
    EXPECT_EQ(p.get("environment").toNumber(), 1);
    EXPECT_FALSE(data.socialAccessToken()) << "no token without a local setting";
}

// Both settings are optional, so an empty object is no problem. A value of the wrong form is
// dropped and noted as one problem, and text that is not a JSON object counts as one problem as a
// whole.
TEST(DebugSettings, TakesOnlyValuesOfTheirForm) {
    // Shows that a long social token is accepted; the file test below reads one of five
    // characters, so the length is not fixed.
    const std::string token195(195, 'a');
    struct Row {
        const char* name;
        std::string text;
        bool social, analytics;
        size_t problems;
    } rows[] = {
        {"both",
         R"({"socialAccessToken":")" + token195 + R"(","analyticsToken":"0123456789abcdef0123456789abcdef"})",
         true, true, 0},
        {"empty object", "{}", false, false, 0},
        {"not JSON", "{oops", false, false, 1},
        {"an array", "[]", false, false, 1},
        {"a number for a token", R"({"socialAccessToken":12})", false, false, 1},
        {"a token with a blank", R"({"socialAccessToken":"ab cd"})", false, false, 1},
        {"analytics in upper case", R"({"analyticsToken":"0123456789ABCDEF0123456789ABCDEF"})", false, false,
         1},
        {"analytics too short", R"({"analyticsToken":"0123"})", false, false, 1},
    };
    // The analytics token must be 32 lower-case hex digits, so the same digits in upper case fail,
    // and so do just four of them.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        DebugSettings s = DebugSettings::parse(r.text);
        EXPECT_EQ(s.socialAccessToken.has_value(), r.social);
        EXPECT_EQ(s.analyticsToken.has_value(), r.analytics);
        EXPECT_EQ(s.problems.size(), r.problems);
    }
}

TEST(DebugSettings, AMissingFileGivesNothingAndAFileIsRead) {
    qlmtest::TempFolder dir;
    EXPECT_FALSE(DebugSettings::read(dir.path() / "absent.json").socialAccessToken);
    // A missing file is a normal state and is not reported, unlike a file that cannot be parsed.
    EXPECT_TRUE(DebugSettings::read(dir.path() / "absent.json").problems.empty());
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the file is read.
    std::ofstream(dir.path() / "debug.json") << R"({"socialAccessToken":"Tok3n"})";
    // Comparing the optional with the text also fails if no token was read.
    EXPECT_EQ(DebugSettings::read(dir.path() / "debug.json").socialAccessToken, "Tok3n");
}

}  // namespace
}  // namespace qlm::debug

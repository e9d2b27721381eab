// The quillmere program as a command: headless frames, a screenshot, and its argument errors.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/io/ImageCodec.h"
#include "support/TempFolder.h"

namespace {

// Runs without the embedded server unless the arguments name a host; the server has tests of its own.
int runQuillmere(const std::string& arguments) {
    std::string command =
        std::string(QLM_BINARY_DIR) + "/app/quillmere --offline " + arguments + " > /dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(QuillmereCommand, HeadlessRunWritesTheDemonstrationStage) {
    qlmtest::TempFolder folder;
    auto shot = (folder.path() / "out.png").string();
    ASSERT_EQ(runQuillmere("--headless --width 320 --height 240 --frames 3 --screenshot " + shot), 0);
    std::ifstream in(shot, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rt::Bitmap image = rt::ImageCodec::decode(bytes);
    EXPECT_EQ(image.width(), 320);
    EXPECT_EQ(image.height(), 240);
    uint32_t background = image.getPixel(0, 0);
    int drawn = 0;
    for (uint32_t p : image.pixels()) drawn += p != background;
    EXPECT_GT(drawn, 1000) << "the stage must show more than its background";
}

TEST(QuillmereCommand, BadArgumentsAndUnwritableScreenshotsFail) {
    struct Row {
        const char* arguments;
        int status;
    };
    const Row rows[] = {
        {"--bogus", 2},
        {"--headless --frames", 2},
        {"--headless --frames zero", 2},
        {"--headless --width 10", 2},
        {"--headless --frames 1 --device", 2},
        {"--headless --frames 1 --device toaster", 2},
        {"--headless --frames 1 --device pc", 0},
        {"--headless --frames 1 --device phone", 0},
        {"--headless --frames 1 --screen", 2},
        {"--headless --frames 1 --screen shop", 2},
        {"--headless --frames 2 --screen small-popup", 0},
        {"--headless --frames 2 --screen panel-list", 0},
        {"--headless --frames 1 --screenshot /nonexistent/folder/out.png", 1},
    };
    for (const Row& row : rows) EXPECT_EQ(runQuillmere(row.arguments), row.status) << row.arguments;
}

}  // namespace

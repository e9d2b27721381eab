/*
 * Table-driven checks of the text helpers for number grouping, letter case, trimming, boolean
 * parsing and path splitting. Where two helpers belong together, both run on the same input, such
 * as adding and then removing commas.
 */
#include "com/tarnwick/utils/StringUtils.h"

#include <gtest/gtest.h>

namespace tarnwick::utils {
namespace {

// Grouping counts characters, not digits. "-123" has four, so a comma follows the minus sign;
// "1234.5" has six and splits into "123" and "4.5".
TEST(StringUtils, AddCommasCountsCharactersFromTheRight) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"1234567", "1,234,567"}, {"999", "999"},        {"1000", "1,000"}, {"", ""}, {"12", "12"},
        {"-123", "-,123"},        {"1234.5", "123,4.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(StringUtils::addCommas(c.in), c.out);
        EXPECT_EQ(StringUtils::removeCommas(StringUtils::addCommas(c.in)), c.in);
    }
}

TEST(StringUtils, TextHelpers) {
    // Only the first letter of the whole text is capitalized, not that of each word.
    EXPECT_EQ(StringUtils::toCapitalized("hELLO wORLD"), "Hello world");
    EXPECT_EQ(StringUtils::toCapitalized(""), "");
    EXPECT_EQ(StringUtils::trim(" \t a b \n"), "a b");
    EXPECT_EQ(StringUtils::trim("   "), "");
}

TEST(StringUtils, StringToBooleanAcceptsOnlyTheTwoWords) {
    EXPECT_TRUE(StringUtils::stringToBoolean("true"));
    EXPECT_FALSE(StringUtils::stringToBoolean("false"));
    for (const char* bad : {"TRUE", "1", "", " true"}) {
        SCOPED_TRACE(bad);
        try {
            StringUtils::stringToBoolean(bad);
            // ADD_FAILURE lets the loop go on to the remaining inputs, where FAIL would leave the
            // test.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()),
                      "[StringUtils : Error] Invalid input to stringToBoolean: " + std::string(bad));
        }
    }
}

// Slash and backslash both separate, and the later one decides. The folder keeps its separator, so
// folder plus name gives the path back.
TEST(StringUtils, FileNameAndFolderSplitAtTheLastSeparator) {
    struct Case {
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {"art/hog/a.png", "a.png", "art/hog/"},
        {"art\\hog/b\\c.png", "c.png", "art\\hog/b\\"},
        {"plain.xml", "plain.xml", ""},
        {"dir/", "", "dir/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(StringUtils::getFileName(c.path), c.name);
        EXPECT_EQ(StringUtils::getFullPath(c.path), c.folder);
    }
}

}  // namespace
}  // namespace tarnwick::utils

/*
 * Checks two helpers: one traces an object's properties as text lines, the other shuffles a list
 * in place with a draw function the test can fix.
 */
#include "com/tarnwick/utils/DataUtils.h"

#include <gtest/gtest.h>

#include "support/FreshState.h"

namespace tarnwick::utils {
namespace {

class DataUtilsTest : public qlmtest::FreshState {};

TEST_F(DataUtilsTest, TraceObjectWritesOneLinePerProperty) {
    DataUtils::traceObject({{"xp", 12.0}, {"name", "Ann"}});
    // Lines come in key order, not in the order given, and 12.0 is written without a fraction.
    EXPECT_EQ(traced(), (std::vector<std::string>{"name :: Ann", "xp :: 12"}));
}

TEST_F(DataUtilsTest, RandomizeSwapsEachPositionWithTheRoundedDraw) {
    struct Case {
        const char* name;
        double draw;
        std::vector<int> expected;
    } cases[] = {
        // j = round(draw x 3) for every i in 0..2.
        {"draw 0 swaps with the first", 0.0, {3, 1, 2, 4}},
        {"draw near 1 swaps with the last", 0.99, {4, 1, 2, 3}},
        {"draw 0.5 rounds to position 2", 0.5, {3, 1, 2, 4}},
    };
    // With draw 0.5, j = 2: {1,2,3,4} becomes {3,2,1,4}, then {3,1,2,4}, and the last step swaps
    // position 2 with itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> list{1, 2, 3, 4};
        auto& same = DataUtils::randomizeArray(list, [&] { return c.draw; });
        // The result is the caller's own list, not a copy.
        EXPECT_EQ(&same, &list);
        EXPECT_EQ(list, c.expected);
    }
    std::vector<int> one{7};
    EXPECT_EQ(DataUtils::randomizeArray(one, [] { return 0.7; }), std::vector<int>{7});
}

}  // namespace
}  // namespace tarnwick::utils

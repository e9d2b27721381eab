/*
 * Checks the numeric helpers against small hand-computed values, with most weight on the
 * boundaries: zero remainders, equal limits, points on an edge and rounded halves. The refusals
 * are covered as well, as std::invalid_argument.
 */
#include "com/tarnwick/utils/MathUtils.h"

#include <gtest/gtest.h>

namespace tarnwick::utils {
namespace {

// P and R are local to this test, so the helpers must work with a type that merely has the right
// member names.
struct P {
    double x, y;
};
struct R {
    double x, y, width, height;
};

TEST(MathUtils, NegativeModulo) {
    struct Case {
        // A negative a gets b added to its remainder: -5 gives -1 + 4 = 3. An exact multiple
        // therefore gives b itself, not 0: -4 gives 0 + 4 = 4, and -7 with -1 gives -1.
        int a, b, expected;
    } cases[] = {{-1, 4, 3}, {-4, 4, 4}, {-5, 4, 3}, {5, 4, 1}, {0, 4, 0}, {8, 4, 0}, {-7, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " mod " + std::to_string(c.b));
        EXPECT_EQ(MathUtils::negativeModulo(c.a, c.b), c.expected);
    }
    EXPECT_THROW(MathUtils::negativeModulo(3, 0), std::invalid_argument);
}

TEST(MathUtils, ClampAndItsRefusal) {
    // Equal limits are accepted; the refusal starts when min is above max.
    EXPECT_EQ(MathUtils::clamp(5, 3, 3), 3);
    EXPECT_EQ(MathUtils::clamp(-1, 0, 10), 0);
    EXPECT_EQ(MathUtils::clamp(4, 0, 10), 4);
    EXPECT_EQ(MathUtils::clamp(11, 0, 10), 10);
    try {
        MathUtils::clamp(1, 4, 3);
        FAIL() << "min above max was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "[MathUtils : Error] min argument must be less then max.");
    }
}

TEST(MathUtils, PointInBoxExcludesEdges) {
    R box{10, 10, 20, 20};
    EXPECT_TRUE(MathUtils::pointInBox(P{15, 15}, box));
    // The box spans 10 to 30 on both axes: one point on each side, then one outside.
    for (P edge : {P{10, 15}, P{30, 15}, P{15, 10}, P{15, 30}, P{5, 15}}) {
        SCOPED_TRACE(std::to_string(edge.x) + "," + std::to_string(edge.y));
        EXPECT_FALSE(MathUtils::pointInBox(edge, box));
    }
}

TEST(MathUtils, GeometryAndRounding) {
    EXPECT_DOUBLE_EQ(MathUtils::slopeOfLine(P{4, 6}, P{2, 2}), 2);
    EXPECT_DOUBLE_EQ(MathUtils::pythagoreanDistance(P{0, 0}, P{3, 4}), 5);
    EXPECT_DOUBLE_EQ(MathUtils::radiansToDegrees(MathUtils::degreesToRadians(90)), 90);
    EXPECT_DOUBLE_EQ(MathUtils::correctFloatingPointError(0.1 + 0.2), 0.3);
    EXPECT_DOUBLE_EQ(MathUtils::correctFloatingPointError(1.23456, 2), 1.23);
    // std::round would give -3 here.
    EXPECT_DOUBLE_EQ(MathUtils::correctFloatingPointError(-2.5, 0), -2) << "halves round up";
}

}  // namespace
}  // namespace tarnwick::utils

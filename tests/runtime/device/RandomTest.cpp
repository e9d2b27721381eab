/*
 * Checks that Random repeats its sequence for a given seed, keeps its values in range and handles
 * degenerate arguments, both on local generators and on the shared one.
 */
#include "runtime/device/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace rt {
namespace {

TEST(Random, ASeedGivesTheSameSequenceAndValuesStayInRange) {
    Random a(42), b(42), c(43);
    std::vector<double> fromA, fromB, fromC;
    for (int i = 0; i < 5; ++i) {
        fromA.push_back(a.next());
        fromB.push_back(b.next());
        fromC.push_back(c.next());
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    Random r(7);
    std::vector<int> counts(5, 0);
    for (int i = 0; i < 5000; ++i) {
        double x = r.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        // Unlike next, which must stay below 1, nextReal may return 1 itself.
        double y = r.nextReal();
        ASSERT_GE(y, 0.0);
        ASSERT_LE(y, 1.0);
        int k = r.nextInt(5);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 5);
        ++counts[k];
    }
    // 5000 draws over five values average 1000 each, so 800 leaves wide room for chance, and the
    // fixed seed makes the outcome repeatable.
    for (int count : counts) EXPECT_GT(count, 800) << "nextInt must reach every value";
}

TEST(Random, EdgesOfChanceAndIntRanges) {
    Random r(1);
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(r.chance(0));
        EXPECT_FALSE(r.chance(-1));
        EXPECT_TRUE(r.chance(1));
        EXPECT_EQ(r.nextInt(1), 0);
        // An empty or negative range yields 0 instead of failing.
        EXPECT_EQ(r.nextInt(0), 0);
        EXPECT_EQ(r.nextInt(-3), 0);
    }
    Random::shared().reseed(5);
    double first = Random::shared().next();
    Random::shared().reseed(5);
    EXPECT_EQ(Random::shared().next(), first);
}

}  // namespace
}  // namespace rt

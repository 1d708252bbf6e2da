/*
 * Checks that the random generator repeats itself for a seed and keeps to the bounds of its
 * integer, float and sphere draws. Its state is static, so each test seeds it first to make its
 * draws repeatable.
 */
#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using engine::Random;

TEST(Random, SameSeedGivesSameSequence) {
    Random::Seed(42);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0, 1000));
    Random::Seed(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 1000), a[i]);
}

TEST(Random, IntRangeExcludesMaxAndCoversEveryValue) {
    Random::Seed(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // The five values are -2, -1, 0, 1 and 2.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Random::Range(5, 5), 5);  // empty range answers min
    EXPECT_EQ(Random::Range(7, 3), 7);
    // The width of this range does not fit in an int, so computing it as max - min in int would
    // overflow.
    int wide = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
}

TEST(Random, FloatRangeIsInclusiveAndAcceptsReversedBounds) {
    Random::Seed(3);
    for (int i = 0; i < 5000; ++i) {
        float v = Random::Range(0.005f, 0.04f);
        ASSERT_GE(v, 0.005f);
        ASSERT_LE(v, 0.04f);
        float r = Random::Range(10.0f, -10.0f);
        ASSERT_GE(r, -10.0f);
        ASSERT_LE(r, 10.0f);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, InsideUnitSphereStaysInside) {
    Random::Seed(9);
    for (int i = 0; i < 1000; ++i) EXPECT_LE(Random::InsideUnitSphere().SqrMagnitude(), 1.0f);
}

/*
 * Pins how float and double values become ints where a plain C++ cast would be undefined.
 * Out-of-range values stop at the int limits, NaN gives 0, and a float plus infinity gives the
 * minimum.
 */
#include "data/Truncate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();
}  // namespace

TEST(Truncate, DefinedForEveryFloat) {
    struct Case {
        float value;
        int expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {1.9f, 1},
        {-2.7f, -2},
        {0.999f, 0},
        {-0.5f, 0},
        {12.7f, 12},
        {2147483520.0f, 2147483520},  // largest float below 2^31
        {2147483648.0f, kMax},
        {3e9f, kMax},
        {-2147483648.0f, kMin},
        {-3e9f, kMin},
        {inf, kMin},  // the readers' rule for plus infinity
        {-inf, kMin},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {-std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Data::Truncate(c.value), c.expected) << c.value;
}

TEST(Truncate, DoubleEdgesOfTheIntRange) {
    // Dropping the fraction leaves exactly kMax, which still fits; the next line is the first
    // value that has to be clamped.
    EXPECT_EQ(Data::Truncate(2147483647.9), kMax);
    EXPECT_EQ(Data::Truncate(2147483648.0), kMax);
    EXPECT_EQ(Data::Truncate(-2147483648.9), kMin);
    EXPECT_EQ(Data::Truncate(-2147483649.0), kMin);
    EXPECT_EQ(Data::Truncate(1e300), kMax);
}

TEST(Truncate, CeilRoundsUpWithTheSameRules) {
    EXPECT_EQ(Data::CeilToInt(1.8f), 2);
    EXPECT_EQ(Data::CeilToInt(5.4f), 6);
    // Up means toward plus infinity, so -1.5 becomes -1, not -2.
    EXPECT_EQ(Data::CeilToInt(-1.5f), -1);
    // Ceil clamps and handles NaN as Truncate does.
    EXPECT_EQ(Data::CeilToInt(3e9f), kMax);
    EXPECT_EQ(Data::CeilToInt(std::nanf("")), 0);
}

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/text/culture.h"

namespace rodovia {
namespace {

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {2.5, 0, 2.0},
        {3.5, 0, 4.0},
        {-2.5, 0, -2.0},
        {-3.5, 0, -4.0},
        {0.5, 0, 0.0},
        {1.5, 0, 2.0},
        {80.5, 0, 80.0},
        {81.5, 0, 82.0},
        {2.6, 0, 3.0},
        {-2.6, 0, -3.0},
        {0.125, 2, 0.12},
        {0.375, 2, 0.38},
        {-0.125, 2, -0.12},
        {1.25, 1, 1.2},
        {1.35, 1, 1.4},
        {123.456, 2, 123.46},
        // Stored below the decimal tie, so not a tie at all.
        {2.675, 2, 2.67},
        {1.005, 2, 1.0},
        {0.285, 2, 0.28},
        {1.015, 2, 1.01},
        {0.615, 2, 0.61},
        {1.5e-15, 15, 1e-15},
        {2.5e-15, 15, 2e-15},
        // Stored above it.
        {1.35, 1, 1.4},
        {5e-16, 15, 1e-15},
        {1e300, 2, 1e300},
        {4503599627370497.0, 0, 4503599627370497.0},
        {0.1 + 0.2, 15, 0.3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundHalfEven(c.value, c.decimals), c.expected)
            << c.value << " at " << c.decimals;
    }
}

TEST(RoundHalfEven, JudgesTiesOnTheExactProduct) {
    // Both products round to an exact .5 in double, but neither value is a tie: 0.15 is
    // stored below 0.15 and 0.45 above 0.45. Rounding the product alone would give 0.2, 0.4.
    ASSERT_EQ(0.15 * 10, 1.5);
    ASSERT_EQ(0.45 * 10, 4.5);
    EXPECT_EQ(roundHalfEven(0.15, 1), 0.1);
    EXPECT_EQ(roundHalfEven(0.45, 1), 0.5);
    EXPECT_EQ(roundHalfEven(-0.15, 1), -0.1);
    EXPECT_EQ(roundHalfEven(-0.45, 1), -0.5);
    // Just above a tie by less than the product's error, on both sides of zero.
    const double justAbove = std::nextafter(0.5, 1.0) / 10;
    EXPECT_EQ(roundHalfEven(justAbove, 1), 0.1);
    EXPECT_EQ(roundHalfEven(-justAbove, 1), -0.1);
    const double justBelow = std::nextafter(0.5, 0.0);
    EXPECT_EQ(roundHalfEven(justBelow, 0), 0.0);
    EXPECT_TRUE(std::signbit(roundHalfEven(-justBelow, 0)));
}

TEST(RoundHalfEven, SpecialValuesAndSignOfZero) {
    EXPECT_TRUE(std::isnan(roundHalfEven(std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_EQ(roundHalfEven(std::numeric_limits<double>::infinity(), 0),
              std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::signbit(roundHalfEven(-0.4, 0)));
    EXPECT_FALSE(std::signbit(roundHalfEven(0.4, 0)));
}

TEST(RoundHalfEven, DecimalsOutsideZeroToFifteenThrow) {
    for (int bad : {-1, 16, 100}) {
        EXPECT_THROW((void)roundHalfEven(1.0, bad), std::invalid_argument) << bad;
    }
    EXPECT_NO_THROW((void)roundHalfEven(1.0, 0));
    EXPECT_NO_THROW((void)roundHalfEven(1.0, 15));
}

TEST(RoundHalfEven, SpeedometerPathThroughFloat) {
    // Widen, round, narrow: 80.5 km/h at 0 places reads 80, 81.5 reads 82.
    EXPECT_EQ(static_cast<float>(roundHalfEven(static_cast<double>(80.5f), 0)), 80.0f);
    EXPECT_EQ(static_cast<float>(roundHalfEven(static_cast<double>(81.5f), 0)), 82.0f);
    // 16.7f widened is 16.700000762939453: one decimal gives the double 16.7, which narrows
    // back to 16.7f.
    EXPECT_EQ(static_cast<float>(roundHalfEven(static_cast<double>(16.7f), 1)), 16.7f);
}

}  // namespace
}  // namespace rodovia

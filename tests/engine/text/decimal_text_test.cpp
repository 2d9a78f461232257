/*
 * Checks the digit layout beneath the culture formatting, with the symbols passed in directly. The
 * general form is tested by reading random values back, then by fixed examples of where plain
 * digits give way to an exponent. The fixed form is tested for rounding, carries and the sign of
 * zero.
 */
#include "engine/text/decimal_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace rodovia::text {
namespace {

TEST(GeneralText, ReadsBackAsTheSameValue) {
    const DecimalSymbols plain;
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 rng(12345);
    for (int i = 0; i < 20000; ++i) {
        // Any finite bit pattern, subnormals and extremes included.
        const auto bits = static_cast<std::uint32_t>(rng());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f) || f == 0) continue;
        const std::string text = generalText(f, plain);
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), f) << text;

        // Two 32-bit draws fill the halves of a double's bit pattern. Which draw lands in which
        // half does not matter.
        const std::uint64_t wide = (std::uint64_t{rng()} << 32) | rng();
        double d;
        std::memcpy(&d, &wide, sizeof d);
        if (!std::isfinite(d) || d == 0) continue;
        const std::string dtext = generalText(d, plain);
        ASSERT_EQ(std::strtod(dtext.c_str(), nullptr), d) << dtext;
    }
}

TEST(GeneralText, PlainAndExponentLayout) {
    const DecimalSymbols plain;
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {1.0f, "1"},         {10.0f, "10"},          {100000000.0f, "100000000"},
        {1e9f, "1E+09"},     {1.25e10f, "1,25E+10"}, {3.4028235e38f, "3,4028235E+38"},
        {0.001f, "0,001"},   {0.00012f, "0,00012"},  {0.0001f, "0,0001"},
        {0.00001f, "1E-05"}, {1.5e-7f, "1,5E-07"},   {1e-45f, "1E-45"},
        {-2.5f, "-2,5"},     {0.1f, "0,1"},          {123.456f, "123,456"},
    };
    const DecimalSymbols comma{",", "-", "+", "NaN", "∞"};
    for (const Case& c : cases) EXPECT_EQ(generalText(c.value, comma), c.text) << c.value;
    // A double stays plain up to 1e16, while a float already switches to an exponent at 1e9.
    EXPECT_EQ(generalText(1e16, plain), "10000000000000000");
    EXPECT_EQ(generalText(1e17, plain), "1E+17");
    EXPECT_EQ(generalText(0.1, plain), "0.1");
}

TEST(GeneralText, UsesEveryCultureSymbol) {
    // No two symbols match, so a swapped or hard-coded one shows up. The minus serves both the
    // number and its exponent.
    const DecimalSymbols odd{"٫", "\u2212", "⁺", "NeN", "inf"};
    EXPECT_EQ(generalText(-1.5f, odd), "\u22121٫5");
    EXPECT_EQ(generalText(2e20f, odd), "2E⁺20");
    EXPECT_EQ(generalText(2e-20f, odd), "2E\u221220");
    EXPECT_EQ(generalText(std::nanf(""), odd), "NeN");
    EXPECT_EQ(generalText(-HUGE_VALF, odd), "\u2212inf");
}

// Rounding works on the shortest digits, so 0.125 at two places gives 0.13. A carry may lengthen
// the number: 9.96 at one place becomes 10.0. A result of zero loses its minus, as -0.04 shows.
TEST(FixedText, RoundsTheShortestDigitsHalfAwayFromZero) {
    const DecimalSymbols plain;
    struct Case {
        float value;
        int decimals;
        const char* text;
    } cases[] = {
        {16.7f, 1, "16.7"},
        {16.65f, 1, "16.7"},
        {16.64f, 1, "16.6"},
        {59.5f, 0, "60"},
        {60.49f, 0, "60"},
        {9.96f, 1, "10.0"},
        {999.5f, 0, "1000"},
        {0.05f, 1, "0.1"},
        {0.04f, 1, "0.0"},
        {0.004f, 0, "0"},
        {0.006f, 2, "0.01"},
        {0.5f, 0, "1"},
        {0.4f, 0, "0"},
        {-2.5f, 0, "-3"},
        {-0.04f, 1, "0.0"},
        {-0.0f, 2, "0.00"},
        {20.0f, 1, "20.0"},
        {1234567.0f, 2, "1234567.00"},
        {1e20f, 0, "100000000000000000000"},
        {0.125f, 2, "0.13"},
        {1.5e-7f, 15, "0.000000150000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fixedText(c.value, c.decimals, plain), c.text) << c.value << " at " << c.decimals;
    }
    EXPECT_EQ(fixedText(HUGE_VALF, 1, plain), "∞");
}

}  // namespace
}  // namespace rodovia::text

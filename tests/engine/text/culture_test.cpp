/*
 * Pins down the exact text a Culture gives for money and plain numbers, mostly through tables of a
 * locale name, a value and the expected string. The name tests check how a locale spelling is
 * normalised and what an unusable one turns into. The last test picks the culture from environment
 * variables; these are shared by the whole process, so a scope guard sets them for one row and
 * puts them back.
 */
#include "engine/text/culture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace rodovia {
namespace {

// U+00A0 and U+202F, the no-break spaces ICU puts between symbol, groups and digits.
#define NBSP "\u00a0"
// Adjacent string literals join, so "1" NNBSP "234" is one string. An ordinary space typed in its
// place looks the same on screen but fails the comparison.
#define NNBSP "\u202f"

// Amounts show whole units only. 1234.5 is an exact tie in binary, and its 1,235 rules out
// rounding to even, which would give 1,234. The hi_IN row checks uneven grouping: the last three
// digits, then pairs.
TEST(CultureCurrency, CulturesAndAmounts) {
    struct Case {
        const char* culture;
        double amount;
        const char* text;
    } cases[] = {
        {"en_US", 0, "$0"},
        {"en_US", 1234, "$1,234"},
        {"en_US", 1234.5, "$1,235"},
        {"en_US", -10000, "-$10,000"},
        {"en_US", 1e9, "$1,000,000,000"},
        {"pt_BR", 0, "R$" NBSP "0"},
        {"pt_BR", 1234, "R$" NBSP "1.234"},
        {"pt_BR", 1234.5, "R$" NBSP "1.235"},
        {"pt_BR", -10000, "-R$" NBSP "10.000"},
        {"pt_BR", 1e9, "R$" NBSP "1.000.000.000"},
        {"de_DE", 0, "0" NBSP "€"},
        {"de_DE", 1234, "1.234" NBSP "€"},
        {"de_DE", 1234.5, "1.235" NBSP "€"},
        {"de_DE", -10000, "-10.000" NBSP "€"},
        {"de_DE", 1e9, "1.000.000.000" NBSP "€"},
        {"ja_JP", 0, "￥0"},
        {"ja_JP", 1234, "￥1,234"},
        {"ja_JP", 1234.5, "￥1,235"},
        {"ja_JP", -10000, "-￥10,000"},
        {"ja_JP", 1e9, "￥1,000,000,000"},
        {"fr_FR", 0, "0" NBSP "€"},
        {"fr_FR", 1234, "1" NNBSP "234" NBSP "€"},
        {"fr_FR", 1234.5, "1" NNBSP "235" NBSP "€"},
        {"fr_FR", -10000, "-10" NNBSP "000" NBSP "€"},
        {"fr_FR", 1e9, "1" NNBSP "000" NNBSP "000" NNBSP "000" NBSP "€"},
        // CLDR would leave four-digit amounts ungrouped here; the currency display groups them.
        {"es_ES", 1234, "1.234" NBSP "€"},
        {"hi_IN", 1234567, "₹12,34,567"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Culture::named(c.culture).currency(c.amount), c.text)
            << c.culture << " " << c.amount;
    }
}

// 2.5 and 0.5 are the telling rows: rounding to even would give $2 and $0, while 3.5 gives $4
// under either rule. 1234.49 catches rounding in two steps, which would go through 1234.5 to
// $1,235.
TEST(CultureCurrency, RoundsHalfAwayFromZero) {
    const Culture us = Culture::named("en_US");
    struct Case {
        double amount;
        const char* text;
    } cases[] = {
        {2.5, "$3"},
        {-2.5, "-$3"},
        {3.5, "$4"},
        {0.5, "$1"},
        {-0.5, "-$1"},
        {2.4999, "$2"},
        {1234.49, "$1,234"},
        // Rounding to nothing leaves no sign behind.
        {-0.4, "$0"},
        {-0.0, "$0"},
        // A float money value widened on the way in.
        {static_cast<double>(16777216.0f), "$16,777,216"},
    };
    for (const Case& c : cases) EXPECT_EQ(us.currency(c.amount), c.text) << c.amount;
}

TEST(CultureCurrency, NonFiniteAmountsFormatWithoutFailing) {
    const Culture br = Culture::named("pt_BR");
    EXPECT_FALSE(br.currency(std::numeric_limits<double>::quiet_NaN()).empty());
    EXPECT_NE(br.currency(std::numeric_limits<double>::infinity()).find("∞"), std::string::npos);
    // Finite, but far beyond any 64-bit integer, so formatting must not go through one. Only the
    // symbol is checked, not the digits.
    EXPECT_NE(br.currency(1e300).find("R$"), std::string::npos);
}

// A hyphen counts as an underscore, and the codeset after the dot and the modifier after the @ are
// dropped, so de_DE.UTF-8@euro becomes de_DE. C, POSIX and the empty name mean en_US.
TEST(CultureNames, NormalisedSpellingsShareOneCulture) {
    struct Case {
        const char* in;
        const char* name;
    } cases[] = {
        {"pt_BR", "pt_BR"},
        {"pt-BR", "pt_BR"},
        {"pt_BR.UTF-8", "pt_BR"},
        {"de_DE@euro", "de_DE"},
        {"de_DE.UTF-8@euro", "de_DE"},
        {"C", "en_US"},
        {"POSIX", "en_US"},
        {"C.UTF-8", "en_US"},
        {"", "en_US"},
    };
    for (const Case& c : cases) EXPECT_EQ(Culture::named(c.in).name(), c.name) << c.in;
    EXPECT_EQ(Culture::named("pt-BR.UTF-8").currency(1234), "R$" NBSP "1.234");
}

TEST(CultureNames, UnknownLocalesFallBackWithoutFailing) {
    // A language alone, or with a region ICU does not know, borrows its likely region's
    // currency; a language ICU has no data for falls back to en_US and says why. Money never
    // shows as the generic sign.
    struct Case {
        const char* in;
        const char* money;
        bool fellBack;
    } cases[] = {
        {"pt", "R$" NBSP "1.234", false},
        {"pt_ZZ", "R$" NBSP "1.234", false},
        {"en_ZZ", "$1,234", false},
        {"de__POSIX", "1.234" NBSP "€", false},
        {"xx_YY", "$1,234", true},
        {"zz", "$1,234", true},
        {"!!", "$1,234", true},
        {"_", "$1,234", true},
        {"a-very-long-name", "$1,234", true},
        {"en_US", "$1,234", false},
        {"", "$1,234", false},
    };
    for (const Case& c : cases) {
        const Culture culture = Culture::named(c.in);
        EXPECT_EQ(culture.currency(1234), c.money) << c.in;
        EXPECT_EQ(culture.currency(-5).find("¤"), std::string::npos) << c.in;
        EXPECT_FALSE(culture.number(80.5f).empty()) << c.in;
        // The reason is empty unless a fallback took place. That is how a caller tells the empty
        // name, which simply means en_US, from "zz", which ends up as en_US because nothing better
        // was found.
        EXPECT_EQ(!culture.fallbackReason().empty(), c.fellBack)
            << c.in << ": " << culture.fallbackReason();
        if (c.fellBack) {
            EXPECT_EQ(culture.name(), "en_US") << c.in;
            EXPECT_NE(culture.fallbackReason().find("en_US"), std::string::npos) << c.in;
        }
    }
    EXPECT_NE(Culture::named("xx_YY").fallbackReason().find("xx_YY"), std::string::npos);
}

TEST(CultureNames, CopiesShareTheFormatters) {
    const Culture a = Culture::named("de_DE");
    Culture b = a;
    const Culture c = Culture::named("de-DE");
    // The calls alternate between the three objects and between a positive and a negative amount,
    // so a formatter that kept something from one call would show it on a later pass.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.currency(1234), b.currency(1234));
        EXPECT_EQ(c.currency(-5), "-5" NBSP "€");
    }
    // Assigning to b must replace only b's culture; a still has to format in German afterwards.
    b = Culture::named("en_US");
    EXPECT_EQ(a.currency(1234), "1.234" NBSP "€");
    EXPECT_EQ(b.currency(1234), "$1,234");
}

// The general format uses the shortest digits that read back as the same float, without grouping.
// 123456789 is stored as 123456792, whose shortest digits are 12345679, so a zero fills the last
// place: 123456790. Exponents start at 1E+09 and 1E-05 and have at least two digits.
TEST(CultureNumber, GeneralFormatPerCulture) {
    struct Case {
        const char* culture;
        float value;
        const char* text;
    } cases[] = {
        {"pt_BR", 80.5f, "80,5"},
        {"pt_BR", 16.7f, "16,7"},
        {"pt_BR", 12345.678f, "12345,678"},
        {"pt_BR", -3.25f, "-3,25"},
        {"en_US", 16.7f, "16.7"},
        {"en_US", 80.0f, "80"},
        {"de_DE", 0.1f, "0,1"},
        {"fr_FR", 1234567.0f, "1234567"},
        {"ja_JP", 2.5f, "2.5"},
        {"sv_SE", -80.5f, "\u221280,5"},
        {"en_US", 1e20f, "1E+20"},
        {"pt_BR", 1.5e20f, "1,5E+20"},
        {"pt_BR", -1e-5f, "-1E-05"},
        {"en_US", 0.0001f, "0.0001"},
        {"en_US", 123456789.0f, "123456790"},
        {"en_US", 1e9f, "1E+09"},
        {"en_US", -0.0f, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Culture::named(c.culture).number(c.value), c.text) << c.culture << " " << c.value;
    }
}

TEST(CultureNumber, NonFiniteValues) {
    const Culture br = Culture::named("pt_BR");
    EXPECT_EQ(br.number(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(br.number(std::numeric_limits<float>::infinity()), "∞");
    // The sign goes in front of the symbol, and the text is matched exactly, unlike the looser
    // currency checks for such values.
    EXPECT_EQ(br.number(-std::numeric_limits<float>::infinity()), "-∞");
}

TEST(CultureNumber, DoubleAndFixedDecimals) {
    const Culture br = Culture::named("pt_BR");
    EXPECT_EQ(br.numberDouble(0.1), "0,1");
    EXPECT_EQ(br.numberDouble(10.0), "10");
    EXPECT_EQ(br.numberDouble(1e17), "1E+17");
    EXPECT_EQ(br.fixedDecimals(16.7f, 1), "16,7");
    // The float is stored as about 16.6499996, which would round to 16,6. The expected 16,7 comes
    // from rounding its shortest digits, 16.65, half away from zero.
    EXPECT_EQ(br.fixedDecimals(16.65f, 1), "16,7");
    EXPECT_EQ(br.fixedDecimals(59.88f, 0), "60");
    EXPECT_EQ(Culture::named("en_US").fixedDecimals(20.0f, 1), "20.0");
    // Places run from 0 to 15; these two calls sit just outside each end.
    EXPECT_THROW((void)br.fixedDecimals(1.0f, 16), std::invalid_argument);
    EXPECT_THROW((void)br.fixedDecimals(1.0f, -1), std::invalid_argument);
}

// Sets or unsets one variable for the scope and puts the old value back.
class ScopedEnv {
  public:
    // The old value is copied before the variable changes, because the pointer from getenv may not
    // survive setenv. A null value unsets the variable, which is a different case from setting it
    // to an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist before, so it is removed again and
        // not left behind as an empty string.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the guard. The string literals passed
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

// The first variable that is set and not empty decides. POSIX in LC_ALL therefore gives en_US even
// with de_DE in LC_MONETARY, while an empty LC_ALL is passed over.
TEST(CultureEnvironment, LcAllThenLcMonetaryThenLang) {
    struct Case {
        const char* lcAll;
        const char* lcMonetary;
        const char* lang;
        const char* name;
    } cases[] = {
        {"pt_BR.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8", "pt_BR"},
        {nullptr, "de_DE.UTF-8", "ja_JP.UTF-8", "de_DE"},
        {"", "de_DE.UTF-8", "ja_JP.UTF-8", "de_DE"},
        {nullptr, nullptr, "ja_JP.UTF-8", "ja_JP"},
        {nullptr, "", "fr_FR.UTF-8@euro", "fr_FR"},
        {nullptr, nullptr, nullptr, "en_US"},
        {nullptr, nullptr, "C.UTF-8", "en_US"},
        {"POSIX", "de_DE", "pt_BR", "en_US"},
        {"C", nullptr, nullptr, "en_US"},
    };
    for (const Case& c : cases) {
        // All three variables are set or unset for each row, so the settings of the machine
        // running the test cannot leak in. The guards must be named objects: a temporary would
        // restore the old value before the culture is read.
        const ScopedEnv all("LC_ALL", c.lcAll);
        const ScopedEnv monetary("LC_MONETARY", c.lcMonetary);
        const ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(Culture::fromEnvironment().name(), c.name)
            << (c.lcAll ? c.lcAll : "-") << " / " << (c.lcMonetary ? c.lcMonetary : "-") << " / "
            << (c.lang ? c.lang : "-");
    }
}

}  // namespace
}  // namespace rodovia

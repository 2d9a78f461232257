#pragma once
// Culture-aware number and currency text, backed by ICU and kept behind this header.
//
// A Culture is a cheap handle: copies share one set of formatters and symbols, built once per
// locale name and kept for the life of the process. Everything here is const; formatting from
// several threads at once is safe (the shared ICU formatters are immutable), though the game
// only formats on the main thread.
#include <memory>
#include <string>
#include <string_view>

namespace rodovia {

class Culture {
  public:
    // From LC_ALL, then LC_MONETARY, then LANG ("pt_BR.UTF-8" -> pt_BR); the first one that is
    // set and not empty wins. C, POSIX or unset fall back to en_US.
    static Culture fromEnvironment();
    // "pt_BR", "pt-BR", "de_DE.UTF-8", "ja_JP"... The encoding (".UTF-8") and modifier ("@euro")
    // are dropped; an empty name, C or POSIX means en_US. A region ICU does not know borrows its
    // language's likely currency ("pt_ZZ" writes R$); a language ICU has no data for, or a
    // locale with no currency at all, gives the en_US culture with fallbackReason() set, so
    // money never shows as the generic sign "¤". Never fails.
    static Culture named(std::string_view locale);

    // The normalised name: "pt_BR" for "pt-BR.UTF-8"; "en_US" for a locale that fell back.
    [[nodiscard]] const std::string& name() const;
    // Empty, or one line saying which locale was asked for, why it is not used and what is.
    [[nodiscard]] const std::string& fallbackReason() const;
    // The composite format "{0:C0}": the culture's currency symbol and grouping, no decimals
    // (half away from zero), negatives as the culture writes them.
    // en_US "-$10,000", pt_BR "R$\u00a01.234", de_DE "1.234\u00a0€", ja_JP "￥1,234".
    [[nodiscard]] std::string currency(double amount) const;
    // The general format of a float: the shortest text that reads back as the same float,
    // the culture's decimal separator, no grouping ("80,5" in pt_BR).
    // Plain digits while 1e-4 <= |value| < 1e9; outside that, "1,5E+20" / "1E-05" (mantissa with
    // the culture's separator, "E", a sign and at least two exponent digits). Digits are always
    // ASCII; -0 prints as "0"; NaN and infinities use the culture's symbols ("NaN", "∞", "-∞").
    [[nodiscard]] std::string number(float value) const;
    // The same general format for a double (shortest text that reads back as the same double);
    // plain digits while 1e-4 <= |value| < 1e17.
    [[nodiscard]] std::string numberDouble(double value) const;
    // A custom format with exactly `decimals` decimals and no grouping ("{0:0.0}" is 1,
    // "{0:0.}" is 0): 16.7f -> "16,7" in pt_BR, 59.88f at 0 -> "60". The float's shortest
    // decimal text is rounded half away from zero, so 16.65f -> "16.7" even though the binary
    // value lies a hair below. A result of zero has no minus sign. Throws std::invalid_argument
    // unless 0 <= decimals <= 15.
    [[nodiscard]] std::string fixedDecimals(float value, int decimals) const;

  private:
    struct Impl;
    explicit Culture(std::shared_ptr<const Impl> impl);
    static std::shared_ptr<const Impl> build(const std::string& normalisedName);
    std::shared_ptr<const Impl> impl_;
};

// Round to `decimals` places, ties to the even neighbour (2.5 -> 2, 3.5 -> 4 at 0 places).
// A tie is judged on the exact binary value: 2.675 is stored a hair below 2.675, so it gives
// 2.67; 0.125 -> 0.12, 0.375 -> 0.38. The result is the double nearest the rounded decimal.
// NaN, infinities and values with no digits at that place come back unchanged; the sign of
// zero is kept (-0.4 -> -0). Throws std::invalid_argument unless 0 <= decimals <= 15.
double roundHalfEven(double value, int decimals);

}  // namespace rodovia

#pragma once
// Culture-aware number and currency text, backed by ICU and kept behind this header.
#include <memory>
#include <string>
#include <string_view>

namespace rodovia {

class Culture {
public:
    // From LC_ALL, then LC_MONETARY, then LANG ("pt_BR.UTF-8" -> pt_BR); C, POSIX or unset
    // fall back to en_US.
    static Culture fromEnvironment();
    // "pt_BR", "pt-BR", "de_DE.UTF-8", "ja_JP"...
    static Culture named(std::string_view locale);

    [[nodiscard]] const std::string& name() const;
    // The composite format "{0:C0}": the culture's currency symbol and grouping, no decimals
    // (half away from zero), negatives as the culture writes them.
    [[nodiscard]] std::string currency(double amount) const;
    // The general format of a float: the shortest text that reads back as the same float,
    // the culture's decimal separator, no grouping ("80,5" in pt_BR).
    [[nodiscard]] std::string number(float value) const;

private:
    struct Impl;
    std::shared_ptr<const Impl> impl_;
};

// Round to `decimals` places, ties to the even neighbour (2.5 -> 2, 3.5 -> 4 at 0 places).
double roundHalfEven(double value, int decimals);

}  // namespace rodovia

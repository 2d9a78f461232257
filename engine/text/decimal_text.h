#pragma once
// Laying out decimal digits as text with a culture's symbols; no ICU in here.
#include <string>

namespace rodovia::text {

struct DecimalSymbols {
    std::string decimal = ".";
    std::string minus = "-";
    std::string plus = "+";
    std::string nan = "NaN";
    std::string infinity = "∞";
};

// The general format: shortest round-trip digits, exponent form outside 1e-4 <= |v| < 1e9
// (float) or 1e17 (double). -0 prints as "0".
std::string generalText(float value, const DecimalSymbols& symbols);
std::string generalText(double value, const DecimalSymbols& symbols);

// Exactly `decimals` decimals (0..15, checked by the caller), the float's shortest digits
// rounded half away from zero; no minus sign on a zero result.
std::string fixedText(float value, int decimals, const DecimalSymbols& symbols);

}  // namespace rodovia::text

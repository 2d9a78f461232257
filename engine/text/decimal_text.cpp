#include "engine/text/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace rodovia::text {
namespace {

// Shortest round-trip digits of a finite value as d1 d2 ... dn x 10^(scale - n):
// 80.5 -> "805", scale 2. Zero is "0", scale 1. The sign is left to the caller.
struct Digits {
    std::string digits;
    int scale = 0;
};

template <typename T>
Digits shortestDigits(T magnitude) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    Digits out;
    if (ec != std::errc{}) return out;  // cannot happen with this buffer size
    const char* p = buf;
    for (; p != end && *p != 'e'; ++p) {
        if (*p != '.') out.digits.push_back(*p);
    }
    int exponent = 0;
    if (p != end) std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    out.scale = exponent + 1;
    while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
    return out;
}

template <typename T>
bool appendSpecial(std::string& out, T value, const DecimalSymbols& symbols) {
    if (std::isnan(value)) {
        out += symbols.nan;
        return true;
    }
    if (std::isinf(value)) {
        if (value < 0) out += symbols.minus;
        out += symbols.infinity;
        return true;
    }
    return false;
}

// Plain notation switches to exponent form once the digits before the point would pass
// `maxScale`, or the value is below 1e-4.
template <typename T>
std::string general(T value, int maxScale, const DecimalSymbols& symbols) {
    std::string out;
    if (appendSpecial(out, value, symbols)) return out;
    if (value == 0) return "0";
    if (value < 0) out += symbols.minus;
    const Digits d = shortestDigits(std::fabs(value));
    const int n = static_cast<int>(d.digits.size());
    if (d.scale > maxScale || d.scale < -3) {
        out += d.digits[0];
        if (n > 1) {
            out += symbols.decimal;
            out.append(d.digits, 1);
        }
        const int exponent = d.scale - 1;
        out += 'E';
        out += exponent < 0 ? symbols.minus : symbols.plus;
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
        return out;
    }
    if (d.scale <= 0) {
        out += '0';
        out += symbols.decimal;
        out.append(static_cast<size_t>(-d.scale), '0');
        out += d.digits;
        return out;
    }
    if (n <= d.scale) {
        out += d.digits;
        out.append(static_cast<size_t>(d.scale - n), '0');
        return out;
    }
    out.append(d.digits, 0, static_cast<size_t>(d.scale));
    out += symbols.decimal;
    out.append(d.digits, static_cast<size_t>(d.scale));
    return out;
}

}  // namespace

std::string generalText(float value, const DecimalSymbols& symbols) {
    return general(value, 9, symbols);
}

std::string generalText(double value, const DecimalSymbols& symbols) {
    return general(value, 17, symbols);
}

std::string fixedText(float value, int decimals, const DecimalSymbols& symbols) {
    std::string out;
    if (appendSpecial(out, value, symbols)) return out;
    Digits d = shortestDigits(std::fabs(value));
    if (value == 0) d = {"0", 1};
    // Keep the digits down to the last wanted decimal, rounding on the first dropped one.
    const int keep = d.scale + decimals;
    if (keep < 0) {
        d = {"0", 1};
    } else if (keep < static_cast<int>(d.digits.size())) {
        const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
        d.digits.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0 && d.digits[static_cast<size_t>(i)] == '9'; --i) {
                d.digits[static_cast<size_t>(i)] = '0';
            }
            if (i >= 0) {
                ++d.digits[static_cast<size_t>(i)];
            } else {
                d.digits.insert(d.digits.begin(), '1');
                ++d.scale;
            }
        }
        if (d.digits.empty()) d = {"0", 1};
    }
    // Lay out as integer part and exactly `decimals` decimals, padding with zeros.
    std::string whole;
    std::string fraction;
    const int n = static_cast<int>(d.digits.size());
    for (int pos = std::min(d.scale, 1) - 1; pos < d.scale + decimals; ++pos) {
        // pos counts digits from the first significant one; negative pos are leading zeros.
        const char c = (pos >= 0 && pos < n) ? d.digits[static_cast<size_t>(pos)] : '0';
        (pos < d.scale ? whole : fraction) += c;
    }
    // The loop always gives at least one whole digit; keep one when all are zero.
    const size_t firstDigit = whole.find_first_not_of('0');
    whole = whole.substr(std::min(firstDigit, whole.size() - 1));
    const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !zero) out += symbols.minus;
    out += whole;
    if (decimals > 0) {
        out += symbols.decimal;
        out += fraction;
    }
    return out;
}

}  // namespace rodovia::text

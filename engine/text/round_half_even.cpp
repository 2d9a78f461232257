#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/text/culture.h"

namespace rodovia {

double roundHalfEven(double value, int decimals) {
    if (decimals < 0 || decimals > 15) {
        throw std::invalid_argument("roundHalfEven: decimals must be 0..15, got " +
                                    std::to_string(decimals));
    }
    // Powers of ten up to 1e15 are exact doubles.
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double scale = kPow10[decimals];
    // Ties to even are symmetric, so work on the magnitude and put the sign back at the end.
    const double magnitude = std::fabs(value);
    const double scaled = magnitude * scale;
    // NaN, infinities, overflow and values already whole at this place stay as they are.
    if (!(scaled < 0x1p52)) return value;
    // The product's own rounding error is exact through fma: magnitude * scale == scaled + error.
    // Judging on scaled alone would see ties that are not there: 0.15 * 10 rounds to 1.5 though
    // 0.15 is stored below it.
    const double error = std::fma(magnitude, scale, -scaled);
    const double floorPart = std::floor(scaled);
    // scaled - floorPart is exact for scaled >= 0, and so is the subtraction of 0.5 whenever the
    // fraction is 0.25 or more; the sign of the correctly rounded sum is then the exact sign.
    const double aboveHalf = (scaled - floorPart - 0.5) + error;
    double whole = floorPart;
    if (aboveHalf > 0 || (aboveHalf == 0 && std::fmod(floorPart, 2.0) != 0)) whole += 1.0;
    return std::copysign(whole / scale, value);
}

}  // namespace rodovia

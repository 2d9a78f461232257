#pragma once
// Test tones: a sine of `hz` at `amplitude`, mono.
#include <cmath>
#include <numbers>
#include <vector>

namespace rodovia::testing {

inline std::vector<float> sine(double hz, double seconds, int rate, double amplitude = 0.5) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(
            amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    }
    return samples;
}

}  // namespace rodovia::testing

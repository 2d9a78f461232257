#pragma once
// The engine's seedable generator.
#include <cstdint>
#include <random>

namespace rodovia {

class Random {
  public:
    explicit Random(std::uint32_t seed = 12345u) : engine_(seed) {}
    void seed(std::uint32_t s) { engine_.seed(s); }
    // Uniform in 0..1, both ends included.
    float value() {
        return static_cast<float>(
                   std::uniform_int_distribution<std::uint32_t>(0, kSteps)(engine_)) /
               static_cast<float>(kSteps);
    }
    // Uniform in [lo, hi).
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi - 1)(engine_);
    }

  private:
    static constexpr std::uint32_t kSteps = 1u << 24;
    std::mt19937 engine_;
};

}  // namespace rodovia

#pragma once
// Magnitude spectra of the mix history, one real FFT per size and channel per frame.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <utility>

namespace rodovia {

class MixHistory;

class SpectrumAnalyzer {
  public:
    explicit SpectrumAnalyzer(const MixHistory& history);
    ~SpectrumAnalyzer();
    SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
    SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

    void beginFrame();
    // See AudioSystem::spectrum.
    bool read(std::span<float> out, int channel);
    [[nodiscard]] std::uint64_t transforms() const { return transforms_; }

  private:
    struct Plan;

    const MixHistory& history_;
    std::map<std::pair<std::size_t, int>, std::unique_ptr<Plan>> plans_;
    std::uint64_t frame_ = 1;
    // Every size read in one frame ends at the same mixed frame.
    std::uint64_t anchor_ = 0;
    std::uint64_t anchorFrame_ = 0;
    std::uint64_t transforms_ = 0;
};

}  // namespace rodovia

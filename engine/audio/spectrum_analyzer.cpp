/*
 * Turns the newest mixed sound into magnitude spectra, with at most one transform per frame for a
 * given size and channel. beginFrame moves a frame number on; read compares it with the one kept
 * in the plan and either recomputes or copies out the cached magnitudes. The first recompute of a
 * frame sets the anchor that the frame's later ones share.
 */
#include "engine/audio/spectrum_analyzer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <kiss_fftr.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/mix_history.h"

namespace rodovia {

struct SpectrumAnalyzer::Plan {
    // A real transform of 2 * bins samples gives bins + 1 values: 512 bins take 1024 samples and
    // give 513, of which the last gets no magnitude.
    explicit Plan(std::size_t bins)
        : config(kiss_fftr_alloc(static_cast<int>(2 * bins), 0, nullptr, nullptr)),
          input(2 * bins),
          output(bins + 1),
          magnitudes(bins) {}
    ~Plan() { kiss_fftr_free(config); }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    kiss_fftr_cfg config;
    std::vector<float> input;
    std::vector<kiss_fft_cpx> output;
    std::vector<float> magnitudes;
    // The analyzer counts from 1, so a new plan never looks up to date.
    std::uint64_t frame = 0;
};

SpectrumAnalyzer::SpectrumAnalyzer(const MixHistory& history) : history_(history) {}

SpectrumAnalyzer::~SpectrumAnalyzer() = default;

void SpectrumAnalyzer::beginFrame() { ++frame_; }

bool SpectrumAnalyzer::read(std::span<float> out, int channel) {
    if (!isValidSpectrumSize(out.size()) || channel < 0 || channel >= history_.channels()) {
        std::fill(out.begin(), out.end(), 0.0f);
        return false;
    }
    auto& slot = plans_[{out.size(), channel}];
    if (!slot) slot = std::make_unique<Plan>(out.size());
    Plan& plan = *slot;
    // A plan that failed to allocate stays in the map, so later reads of this key give silence
    // too.
    if (plan.config == nullptr) {
        std::fill(out.begin(), out.end(), 0.0f);
        return false;
    }
    if (plan.frame != frame_) {
        if (anchorFrame_ != frame_) {
            anchor_ = history_.written();
            anchorFrame_ = frame_;
        }
        // Mixing ran so far ahead this frame that the anchored frames are gone: start afresh.
        if (!history_.copy(channel, anchor_, plan.input)) {
            anchor_ = history_.written();
            history_.copy(channel, anchor_, plan.input);
        }
        kiss_fftr(plan.config, plan.input.data(), plan.output.data());
        // kiss_fftr does not normalise: a constant 1.0 over 1024 samples sums to 1024 in bin 0,
        // which this brings back to 1.
        const float scale = 1.0f / static_cast<float>(plan.input.size());
        for (std::size_t k = 0; k < plan.magnitudes.size(); ++k) {
            // |X| of mix samples stays far below float overflow: no need for hypot's care.
            const kiss_fft_cpx& x = plan.output[k];
            plan.magnitudes[k] = std::sqrt(x.r * x.r + x.i * x.i) * scale;
        }
        plan.frame = frame_;
        ++transforms_;
    }
    std::copy(plan.magnitudes.begin(), plan.magnitudes.end(), out.begin());
    return true;
}

}  // namespace rodovia

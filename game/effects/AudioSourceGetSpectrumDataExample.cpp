#include "game/effects/AudioSourceGetSpectrumDataExample.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/audio/audio_scene_system.h"
#include "engine/core/scene_error.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace rodovia {

namespace {
// Lower bound first, then upper: a range that is upside down ends at its upper bound.
float clampLowFirst(float v, float lo, float hi) {
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

// The bin that holds frequency f, kept inside 0..last whatever f is (NaN reads bin 0).
int binOf(float f, float bins, float fMax, int last) {
    const float x = std::floor(f * bins / fMax);
    if (!(x >= 0)) return 0;
    return x >= static_cast<float>(last) ? last : static_cast<int>(x);
}
}  // namespace

std::string AudioSourceGetSpectrumDataExample::spectrumSize(const int& bins) {
    if (bins > 0 && isValidSpectrumSize(static_cast<std::size_t>(bins))) return {};
    return "must be a power of two " + std::to_string(kMinSpectrumBins) + " to " +
           std::to_string(kMaxSpectrumBins) + ", got " + std::to_string(bins);
}

void AudioSourceGetSpectrumDataExample::onStart() {
    spectrum.assign(static_cast<std::size_t>(std::max(nSamples, 0)), 0.0f);
    auto* system = world().system<AudioSceneSystem>();
    if (!system) throw SceneError("the World has no audio system: the speaker stays at rest");
    audio_ = &system->audio();
    // Half the rate in whole hertz, as the band edges have always been measured.
    // NOLINTNEXTLINE(bugprone-integer-division): whole hertz on purpose
    fMax = static_cast<float>(audio_->outputSampleRate() / 2);
}

float AudioSourceGetSpectrumDataExample::BandVol(float fLow, float fHigh) {
    if (audio_) audio_->spectrum(std::span<float>(spectrum));
    if (spectrum.empty() || !(fMax > 0)) return 0;
    fLow = clampLowFirst(fLow, 20, fMax);
    fHigh = clampLowFirst(fHigh, fLow, fMax);
    const float bins = static_cast<float>(spectrum.size());
    // An edge at fMax lands one past the last bin: it reads the last bin instead.
    const int last = static_cast<int>(spectrum.size()) - 1;
    const int lo = binOf(fLow, bins, fMax, last);
    const int hi = std::max(lo, binOf(fHigh, bins, fMax, last));
    float sum = 0;
    for (int i = lo; i <= hi; ++i) sum += spectrum[static_cast<std::size_t>(i)];
    return sum / static_cast<float>(hi - lo + 1);
}

void AudioSourceGetSpectrumDataExample::onTick() {
    freq = 0;
    vol = 0;
    const float clock = static_cast<float>(time().time);
    for (int i = 0; i < samplesLength; ++i) {
        const float fi = static_cast<float>(i);
        const float low = minFreq + fidelity * fi;
        const float high = minFreq + fidelity * (fi + 1);
        const float centre = minFreq + fidelity * (fi + 0.5f);
        if (debugExtra) {
            // The development line, (i / 50, 0, 0) to (i / 50, height, 0), has no picture to
            // go into yet; the band is still read as often as with it.
            const float b = BandVol(low, high);
            const float height =
                2 * b * std::sin(clock * centre) * crossover.evaluate(freq / maxFreq);
            (void)height;
        }
        const float b = BandVol(low, high);
        if (b > vol) {
            vol = BandVol(low, high) * crossover.evaluate(freq / maxFreq);
            freq = centre;
        }
    }
    speaker->transform.localPosition = {0, 0, vol * excursion * std::sin(clock * freq)};
}

}  // namespace rodovia

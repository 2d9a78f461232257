#pragma once
// A loudspeaker cone that moves with what the player hears: every frame the loudest narrow
// band of the low range (1..301 Hz by default) sets the cone's swing along its own axis, its
// level the amplitude and its centre the rate.
//
// Scene fields: speaker (the cone), excursion, samplesLength (bands), fidelity (band width,
// Hz), crossover (weight by frequency / maxFreq), minFreq, maxFreq, debugExtra. Checked when
// set: nSamples a power of two 64..8192, samplesLength 0..10000, fidelity 1..100.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/curve.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class AudioSystem;

class AudioSourceGetSpectrumDataExample : public Component {
  private:
    std::vector<float> spectrum;
    int nSamples = 1024;
    float fMax = 0;

  public:
    Ref<SceneObject> speaker;
    float excursion = 0.001f;
    int samplesLength = 100;
    float fidelity = 3;
    Curve crossover{{{0, 1, 0, 0}, {0.8f, 1, 0, 0}, {1, 0, 0, 0}}};
    float minFreq = 1;
    float maxFreq = 300;
    bool debugExtra = false;

  private:
    float freq = 0;
    float vol = 0;

  public:
    void onStart() override;
    void onTick() override;

    static void reflect(TypeBuilder<AudioSourceGetSpectrumDataExample>& t) {
        FIELD(t, spectrum);
        t.field("nSamples", &AudioSourceGetSpectrumDataExample::nSamples, spectrumSize);
        FIELD(t, fMax);
        FIELD(t, speaker);
        FIELD(t, excursion);
        t.field("samplesLength", &AudioSourceGetSpectrumDataExample::samplesLength,
                inRange(0, kMaxBands));
        t.field("fidelity", &AudioSourceGetSpectrumDataExample::fidelity, inRange(1.0f, 100.0f));
        FIELD(t, crossover);
        FIELD(t, minFreq);
        FIELD(t, maxFreq);
        FIELD(t, debugExtra);
        FIELD(t, freq);
        FIELD(t, vol);
    }

  private:
    // More bands than this cannot be told apart in any spectrum the platform gives.
    static constexpr int kMaxBands = 10000;
    static std::string spectrumSize(const int& bins);

    float BandVol(float fLow, float fHigh);

    AudioSystem* audio_ = nullptr;
};

}  // namespace rodovia

#pragma once
// Audio with no device: advance() mixes the playing voices in software, exactly as the device
// backend's audio thread does, so tests hear the same mix and read a real spectrum,
// deterministically.
#include <vector>

#include "engine/audio/mixer_audio_system.h"

namespace rodovia {

class HeadlessAudioSystem final : public MixerAudioSystem {
  public:
    explicit HeadlessAudioSystem(OutputFormat format = {});

    // Mixes round(seconds * rate) frames, carrying the fraction over to the next call.
    void advance(double seconds) override;

  private:
    void mix(std::size_t frames);

    std::vector<float> buffer_;
    double pendingFrames_ = 0.0;
};

}  // namespace rodovia

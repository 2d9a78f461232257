#pragma once
// What both backends share: clips in the output format, the source table, the voices that
// sound them (one per source, mixed by the engine itself, so pitch and volume behave the same
// everywhere), and the spectrum of the mix history. A backend decides when the voices mix.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/clip_conversion.h"
#include "engine/audio/mix_history.h"
#include "engine/audio/spectrum_analyzer.h"
#include "engine/audio/voice_mixer.h"

namespace rodovia {

class MixerAudioSystem : public AudioSystem {
  public:
    [[nodiscard]] int outputSampleRate() const override { return format_.sampleRate; }
    [[nodiscard]] int outputChannels() const override { return format_.channels; }

    ClipResult loadWav(const std::string& path) override;
    ClipResult loadWavBytes(std::string_view bytes, const std::string& name) override;
    ClipResult makeClip(std::span<const float> samples, int sampleRate, int channels,
                        std::string_view name) override;
    [[nodiscard]] double clipLength(ClipId clip) const override;

    SourceId createSource() override;
    bool destroySource(SourceId source) override;
    bool setClip(SourceId source, ClipId clip) override;
    bool play(SourceId source) override;
    bool stop(SourceId source) override;
    [[nodiscard]] bool isPlaying(SourceId source) const override;
    bool setVolume(SourceId source, float volume) override;
    [[nodiscard]] float volume(SourceId source) const override;
    void setMasterVolume(float volume) override;
    [[nodiscard]] float masterVolume() const override { return master_; }
    void setGroupVolume(SoundGroup group, float volume) override;
    [[nodiscard]] float groupVolume(SoundGroup group) const override {
        return groups_[static_cast<int>(group)];
    }
    bool setGroup(SourceId source, SoundGroup group) override;
    bool setPitch(SourceId source, float pitch) override;
    [[nodiscard]] float pitch(SourceId source) const override;
    bool setLoop(SourceId source, bool loop) override;
    [[nodiscard]] bool loop(SourceId source) const override;

    void beginFrame() override { analyzer_.beginFrame(); }
    [[nodiscard]] std::uint64_t spectrumTransforms() const override {
        return analyzer_.transforms();
    }
    [[nodiscard]] std::uint64_t mixedFrames() const override { return history_.written(); }

  protected:
    bool readSpectrum(std::span<float> out, int channel) override {
        return analyzer_.read(out, channel);
    }

    explicit MixerAudioSystem(OutputFormat format);

    // The voices' volume steps: 0..128.
    static int volumeSteps(float volume);

    MixHistory history_;
    VoiceMixer voices_;

  private:
    struct Clip {
        std::vector<float> samples;  // interleaved in the output format
        std::size_t frames = 0;
    };

    struct Source {
        std::size_t voice = 0;
        std::size_t clip = 0;  // index + 1; 0 for none
        float volume = 1.0f;
        SoundGroup group = SoundGroup::Effects;
        float pitch = 1.0f;
        bool loop = false;
    };

    // What the source sounds at, in the mixer's steps.
    [[nodiscard]] int heard(const Source& source) const;

    ClipResult store(ConvertedClip converted);
    Source* find(SourceId source);
    [[nodiscard]] const Source* find(SourceId source) const;

    OutputFormat format_;
    SpectrumAnalyzer analyzer_;
    std::vector<std::unique_ptr<Clip>> clips_;
    std::unordered_map<std::uint32_t, Source> sources_;
    std::vector<std::size_t> freeVoices_;
    std::size_t voiceCount_ = 0;
    std::uint32_t nextSource_ = 1;
    float master_ = 1.0f;
    float groups_[2] = {1.0f, 1.0f};
};

}  // namespace rodovia

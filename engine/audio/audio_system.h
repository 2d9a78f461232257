#pragma once
// Sound for the game: clips, sources that play them, and the spectrum of the final mix.
// Everything here is called from the main thread.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rodovia {

struct ClipId {
    std::uint32_t value = 0;
    [[nodiscard]] bool valid() const { return value != 0; }
    auto operator<=>(const ClipId&) const = default;
};

struct SourceId {
    std::uint32_t value = 0;
    [[nodiscard]] bool valid() const { return value != 0; }
    auto operator<=>(const SourceId&) const = default;
};

// A loaded clip, or why there is none (the message names the file or clip and the reason).
struct ClipResult {
    ClipId clip;
    std::string error;
    [[nodiscard]] bool ok() const { return clip.valid(); }
};

// Spectrum sizes accepted by AudioSystem::spectrum: a power of two in this range.
inline constexpr std::size_t kMinSpectrumBins = 64;
inline constexpr std::size_t kMaxSpectrumBins = 8192;

[[nodiscard]] constexpr bool isValidSpectrumSize(std::size_t bins) {
    return bins >= kMinSpectrumBins && bins <= kMaxSpectrumBins && (bins & (bins - 1)) == 0;
}

// What a source is, for the player's volume settings.
enum class SoundGroup { Effects, Music };

// Pitches accepted by AudioSystem::setPitch; others are clamped into this range.
inline constexpr float kMinPitch = 0.5f;
inline constexpr float kMaxPitch = 3.0f;

class AudioSystem {
  public:
    virtual ~AudioSystem() = default;

    // The mix's format, fixed once the system exists.
    [[nodiscard]] virtual int outputSampleRate() const = 0;
    [[nodiscard]] virtual int outputChannels() const = 0;

    // Clips are converted to the output format once, here, and live as long as the system.
    virtual ClipResult loadWav(const std::string& path) = 0;
    // The bytes of a WAV file; `name` stands for the file in messages.
    virtual ClipResult loadWavBytes(std::string_view bytes, const std::string& name) = 0;
    // `samples` are interleaved, -1..1, `channels` 1 or 2, at `sampleRate` Hz; `name` only
    // labels errors.
    virtual ClipResult makeClip(std::span<const float> samples, int sampleRate, int channels,
                                std::string_view name) = 0;
    // Seconds; 0 for an unknown clip.
    [[nodiscard]] virtual double clipLength(ClipId clip) const = 0;

    // A source plays one clip at a time. Operations on an unknown or destroyed source, or
    // with an unknown clip, return false and change nothing.
    virtual SourceId createSource() = 0;
    virtual bool destroySource(SourceId source) = 0;
    // Stops the source if it was playing.
    virtual bool setClip(SourceId source, ClipId clip) = 0;
    // Plays from the start of the clip; a source already playing restarts. False without a clip.
    virtual bool play(SourceId source) = 0;
    virtual bool stop(SourceId source) = 0;
    [[nodiscard]] virtual bool isPlaying(SourceId source) const = 0;
    // Clamped to 0..1; heard at once, also while playing.
    virtual bool setVolume(SourceId source, float volume) = 0;
    [[nodiscard]] virtual float volume(SourceId source) const = 0;
    // The player's volumes, 0..1 (clamped), heard at once: the master volume scales every
    // source, the music volume the sources of the music group. A source's volume() stays its
    // own; what it sounds at is volume x group volume x master volume.
    virtual void setMasterVolume(float volume) = 0;
    [[nodiscard]] virtual float masterVolume() const = 0;
    virtual void setGroupVolume(SoundGroup group, float volume) = 0;
    [[nodiscard]] virtual float groupVolume(SoundGroup group) const = 0;
    // New sources are effects.
    virtual bool setGroup(SourceId source, SoundGroup group) = 0;

    // Playback rate: 1 plays the clip as recorded, 2 an octave higher in half the time.
    // Clamped to kMinPitch..kMaxPitch (infinities too); not a number is refused (false, no
    // change). Heard at once, also while playing; new sources play at 1.
    virtual bool setPitch(SourceId source, float pitch) = 0;
    [[nodiscard]] virtual float pitch(SourceId source) const = 0;
    // Read when play starts: a change reaches a playing source at its next play.
    virtual bool setLoop(SourceId source, bool loop) = 0;
    [[nodiscard]] virtual bool loop(SourceId source) const = 0;

    // Mixes `seconds` of output where nothing else drives the mix (the headless system); a
    // device system ignores it, its device keeps time.
    virtual void advance(double seconds) = 0;

    // Starts a new frame: spectrum reads before the next beginFrame come from one snapshot.
    virtual void beginFrame() = 0;

    // Writes the magnitude spectrum of the latest output of `channel` into `out`: out.size()
    // bins evenly spanning 0 to half the output rate, bin k centred on k * rate / (2 * bins)
    // Hz, so a frequency f falls in bin floor(f * bins / (rate / 2)) and half the rate itself
    // is one past the last bin. Rectangular window over the last 2 * bins frames;
    // value = |X[k]| / (2 * bins), so a sine of amplitude A centred on a bin reads A / 2 there.
    // Reads of the same size and channel within a frame return the same data and transform
    // once; reads of other sizes in that frame end at the same point of the mix. False (and `out`
    // zeroed) if out.size() fails isValidSpectrumSize or the channel does not exist.
    bool spectrum(std::span<float> out, int channel = 0) { return readSpectrum(out, channel); }

    // Transforms run so far, and output frames mixed so far (for tests and diagnostics).
    [[nodiscard]] virtual std::uint64_t spectrumTransforms() const = 0;
    [[nodiscard]] virtual std::uint64_t mixedFrames() const = 0;

  protected:
    virtual bool readSpectrum(std::span<float> out, int channel) = 0;
};

}  // namespace rodovia

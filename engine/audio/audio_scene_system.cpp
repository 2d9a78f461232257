/*
 * Supplies sounds to the scene's audio sources and drives the mixer once per frame. Files and
 * generated tones share one cache, keyed by path or by a text made of the tone's values.
 */
#include "engine/audio/audio_scene_system.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <fmt/format.h>

#include "engine/core/asset_file.h"
#include "engine/core/text_file.h"
#include "engine/core/world.h"

namespace rodovia {

AudioSceneSystem::AudioSceneSystem(std::unique_ptr<AudioSystem> audio, std::string backend)
    : audio_(std::move(audio)), backend_(std::move(backend)) {}

// Failures are cached as well, so a missing or broken file is not read again.
ClipResult AudioSceneSystem::clip(const std::string& assetsDir, const std::string& path) {
    auto it = clips_.find(path);
    if (it != clips_.end()) return it->second;
    ClipResult r;
    AssetRead read = readAssetFile(assetsDir, path, kMaxSoundBytes);
    if (!read.bytes) {
        r.error = "clip '" + printable(path) + "': " + read.error;
    } else {
        r = audio_->loadWavBytes(*read.bytes, read.path);
    }
    clips_.emplace(path, r);
    return r;
}

ClipResult AudioSceneSystem::tone(float hz, float seconds, float amplitude) {
    const std::string key = fmt::format("tone:{}:{}:{}", hz, seconds, amplitude);
    auto it = clips_.find(key);
    if (it != clips_.end()) return it->second;
    ClipResult r;
    const int rate = audio_->outputSampleRate();
    // The negated comparisons also reject NaN, which would pass a plain `hz <= 0`.
    if (!(hz > 0) || !std::isfinite(hz) || !(seconds > 0) || seconds > 600 ||
        !std::isfinite(amplitude)) {
        r.error = fmt::format("{}: a tone needs a frequency above 0 and 0..600 seconds", key);
    } else {
        const auto frames =
            static_cast<std::size_t>(std::lround(seconds * static_cast<float>(rate)));
        // At least one sample: 0.00001 s at 48000 Hz rounds to 0 frames.
        std::vector<float> samples(std::max<std::size_t>(frames, 1));
        const float a = std::clamp(amplitude, 0.0f, 1.0f);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // Time comes from the index, not from a running sum, so rounding errors do not build
            // up over a long tone.
            const double t = static_cast<double>(i) / rate;
            samples[i] = a * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * t));
        }
        r = audio_->makeClip(samples, rate, 1, key);
    }
    clips_.emplace(key, r);
    return r;
}

// Uses unscaled time, so sound carries on while the game clock is slowed.
void AudioSceneSystem::onFrameStart(World& world) {
    audio_->advance(world.time().unscaledDeltaTime);
    audio_->beginFrame();
}

}  // namespace rodovia

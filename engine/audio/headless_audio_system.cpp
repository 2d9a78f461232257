#include "engine/audio/headless_audio_system.h"

#include <algorithm>
#include <cmath>

namespace rodovia {
namespace {

// One block of the device mixer's size, so long advances do not need long buffers.
constexpr std::size_t kBlockFrames = 1024;

}  // namespace

HeadlessAudioSystem::HeadlessAudioSystem(OutputFormat format) : MixerAudioSystem(format) {}

void HeadlessAudioSystem::advance(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    pendingFrames_ += seconds * outputSampleRate();
    const double whole = std::floor(pendingFrames_ + 0.5);
    pendingFrames_ -= whole;
    auto frames = static_cast<std::uint64_t>(whole);
    // Only the newest frames of the history can ever be heard or read back: the frames of a
    // long advance before them are not rendered, the voices are moved past them by arithmetic.
    if (frames > MixHistory::kCapacity) {
        const std::uint64_t skipped = frames - MixHistory::kCapacity;
        skip(skipped);
        history_.skip(skipped);
        frames = MixHistory::kCapacity;
    }
    while (frames > 0) {
        const auto block = static_cast<std::size_t>(std::min<std::uint64_t>(frames, kBlockFrames));
        mix(block);
        frames -= block;
    }
}

void HeadlessAudioSystem::mix(std::size_t frames) {
    const auto channels = static_cast<std::size_t>(outputChannels());
    buffer_.assign(frames * channels, 0.0f);
    for (Voice& voice : voices_) {
        if (!voice.playing) continue;
        const Clip& source = clip(voice.clip);
        if (source.frames == 0) {
            voice.playing = false;  // an empty clip ends at once
            continue;
        }
        const double gain = voice.volumeSteps / 128.0;
        std::size_t done = 0;
        while (done < frames && voice.playing) {
            const std::size_t run = std::min(frames - done, source.frames - voice.position);
            const float* in = source.samples.data() + voice.position * channels;
            float* out = buffer_.data() + done * channels;
            if (voice.volumeSteps > 0) {
                for (std::size_t i = 0; i < run * channels; ++i) {
                    const double sum = static_cast<double>(in[i]) * gain + out[i];
                    out[i] = static_cast<float>(std::clamp(sum, -1.0, 1.0));
                }
            }
            done += run;
            voice.position += run;
            if (voice.position == source.frames) {
                voice.position = 0;
                voice.playing = voice.loop;
            }
        }
    }
    history_.push(buffer_.data(), frames);
    renderedFrames_ += frames;
}

void HeadlessAudioSystem::skip(std::uint64_t frames) {
    for (Voice& voice : voices_) {
        if (!voice.playing) continue;
        const std::uint64_t length = clip(voice.clip).frames;
        const std::uint64_t left = length - voice.position;
        if (frames < left) {
            voice.position += static_cast<std::size_t>(frames);
        } else if (voice.loop && length > 0) {
            voice.position = static_cast<std::size_t>((voice.position + frames) % length);
        } else {
            // As the mix does at a clip's end.
            voice.position = 0;
            voice.playing = false;
        }
    }
}

void HeadlessAudioSystem::voiceAdded(std::size_t voice) { voices_.resize(voice + 1); }

bool HeadlessAudioSystem::voicePlay(std::size_t voice, std::size_t clip, bool loop,
                                    int volumeSteps) {
    voices_[voice] = Voice{clip, 0, volumeSteps, loop, true};
    return true;
}

void HeadlessAudioSystem::voiceStop(std::size_t voice) { voices_[voice].playing = false; }

bool HeadlessAudioSystem::voicePlaying(std::size_t voice) const { return voices_[voice].playing; }

void HeadlessAudioSystem::voiceVolume(std::size_t voice, int volumeSteps) {
    voices_[voice].volumeSteps = volumeSteps;
}

}  // namespace rodovia

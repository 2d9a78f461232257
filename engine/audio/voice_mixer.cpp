/*
 * Adds the playing clips into a float buffer, resampling each by its pitch. The calls here hold
 * one mutex from start to end, so a change of volume or pitch lands between two mixes, not inside
 * one. mix hands each playing voice to mixVoice, which reads and advances it, while skip advances
 * by arithmetic alone. Both leave the position inside the clip, wrapping a loop and ending a
 * single play.
 */
#include "engine/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace rodovia {

void VoiceMixer::resize(std::size_t count) {
    std::lock_guard lock(mutex_);
    // Only grows: a smaller count leaves the voices as they are. Growing may move them in memory,
    // which the lock hides from a running mix.
    if (voices_.size() < count) voices_.resize(count);
}

void VoiceMixer::play(std::size_t voice, const float* samples, std::size_t frames, bool loop,
                      int volumeSteps, double pitch) {
    std::lock_guard lock(mutex_);
    // `voice` must be below a count already given to resize.
    Voice& v = voices_[voice];
    v.samples = samples;
    v.frames = frames;
    v.position = 0;
    v.pitch = pitch;
    v.volumeSteps = volumeSteps;
    v.loop = loop;
    v.playing = frames > 0;  // an empty clip is over at once
}

void VoiceMixer::stop(std::size_t voice) {
    std::lock_guard lock(mutex_);
    voices_[voice].playing = false;
}

bool VoiceMixer::playing(std::size_t voice) const {
    std::lock_guard lock(mutex_);
    return voices_[voice].playing;
}

void VoiceMixer::setVolume(std::size_t voice, int volumeSteps) {
    std::lock_guard lock(mutex_);
    voices_[voice].volumeSteps = volumeSteps;
}

void VoiceMixer::setPitch(std::size_t voice, double pitch) {
    std::lock_guard lock(mutex_);
    voices_[voice].pitch = pitch;
}

void VoiceMixer::mix(float* out, std::size_t frames) {
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        if (voice.playing) mixVoice(voice, out, frames);
    }
}

void VoiceMixer::skip(std::uint64_t frames) {
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        if (!voice.playing) continue;
        const auto length = static_cast<double>(voice.frames);
        voice.position += static_cast<double>(frames) * voice.pitch;
        if (voice.position < length) continue;
        if (voice.loop) {
            // One skip may cover several loops, hence fmod: position 90 of 100, moved 220 frames
            // at pitch 1.5, comes to 420 and wraps to 20.
            voice.position = std::fmod(voice.position, length);
        } else {
            voice.position = 0;
            voice.playing = false;
        }
    }
}

void VoiceMixer::mixVoice(Voice& voice, float* out, std::size_t frames) const {
    const double gain = voice.volumeSteps / 128.0;
    // A silent voice still advances below, so turning it up later finds it where it would have
    // been.
    const bool heard = voice.volumeSteps > 0;
    const auto length = static_cast<double>(voice.frames);
    // Cannot wrap below zero: play starts only clips with at least one frame.
    const std::size_t last = voice.frames - 1;
    std::size_t done = 0;
    while (done < frames && voice.playing) {
        // The frames this run makes before the read passes the clip's end (at least one).
        const double left = std::ceil((length - voice.position) / voice.pitch);
        const std::size_t run =
            std::min(frames - done, static_cast<std::size_t>(std::max(left, 1.0)));
        float* o = out + done * channels_;
        const double start = voice.position;
        if (heard && voice.pitch == 1.0 && start == std::floor(start)) {
            // Straight through the clip's own samples: most sources, most of the time.
            const float* in = voice.samples + static_cast<std::size_t>(start) * channels_;
            for (std::size_t i = 0; i < run * channels_; ++i) {
                o[i] = static_cast<float>(
                    std::clamp(static_cast<double>(in[i]) * gain + o[i], -1.0, 1.0));
            }
        } else if (heard) {
            for (std::size_t k = 0; k < run; ++k, o += channels_) {
                // Multiplied out from the run's start, not summed step by step, so rounding errors
                // do not pile up.
                const double position = start + static_cast<double>(k) * voice.pitch;
                // Rounding could carry the last read up to the clip's length; the min keeps the
                // index inside.
                const std::size_t at = std::min(static_cast<std::size_t>(position), last);
                const double fraction = position - static_cast<double>(at);
                // Past the last frame a loop reads its first one again; a single play holds.
                const std::size_t next = at < last ? at + 1 : (voice.loop ? 0 : last);
                const float* a = voice.samples + at * channels_;
                const float* b = voice.samples + next * channels_;
                for (std::size_t c = 0; c < channels_; ++c) {
                    const double sample = a[c] + (static_cast<double>(b[c]) - a[c]) * fraction;
                    o[c] = static_cast<float>(std::clamp(sample * gain + o[c], -1.0, 1.0));
                }
            }
        }
        done += run;
        voice.position = start + static_cast<double>(run) * voice.pitch;
        if (voice.position >= length) {
            if (voice.loop) {
                voice.position = std::fmod(voice.position, length);
            } else {
                voice.position = 0;
                voice.playing = false;
            }
        }
    }
}

}  // namespace rodovia

/*
 * Plays one sound file or generated tone for a scene object. The mixer source is created on first
 * need by ready(), which play(), stop() and onCreate() go through; volume and pitch set earlier
 * are stored and applied then.
 */
#include "engine/audio/audio_source.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_scene_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace rodovia {

// The audio system must still be alive here, as `system_` is used directly.
AudioSource::~AudioSource() {
    if (system_ && source_.valid()) system_->audio().destroySource(source_);
}

// Sets up once: `attached_` is set before the work, so a failed attempt is neither repeated nor
// logged again.
bool AudioSource::ready() {
    if (attached_) return source_.valid();
    attached_ = true;
    World& w = world();
    system_ = w.system<AudioSceneSystem>();
    const std::string where = "audio source on '" + gameObject().path() + "'";
    if (!system_) {
        w.log().error(where + ": the World has no audio system; the source stays silent");
        return false;
    }
    AudioSystem& audio = system_->audio();
    source_ = audio.createSource();
    ClipResult c;
    if (!clip.empty()) {
        c = system_->clip(w.assetsDir(), clip);
    } else if (toneFrequency > 0) {
        c = system_->tone(toneFrequency, toneSeconds, toneAmplitude);
    } else {
        w.log().error(where + ": no clip and no tone; the source stays silent");
    }
    // A broken file is logged once per path, a bad tone by each source that uses it.
    if (!c.ok() && !c.error.empty() && (clip.empty() || system_->firstReport(clip)))
        w.log().error(where + ": " + c.error);
    if (c.ok()) audio.setClip(source_, c.clip);
    audio.setVolume(source_, volume_);
    audio.setGroup(source_, music ? SoundGroup::Music : SoundGroup::Effects);
    audio.setPitch(source_, pitch_);
    return source_.valid();
}

void AudioSource::onCreate() {
    if (ready() && playOnAwake) play();
}

// `loop` and `music` are read again here, so changing them takes effect at the next play().
void AudioSource::play() {
    if (!ready()) return;
    AudioSystem& audio = system_->audio();
    audio.setLoop(source_, loop);
    audio.setGroup(source_, music ? SoundGroup::Music : SoundGroup::Effects);
    audio.play(source_);
}

void AudioSource::stop() {
    if (ready()) system_->audio().stop(source_);
}

// Does not go through ready(), so asking creates nothing.
bool AudioSource::isPlaying() const {
    return system_ && source_.valid() && system_->audio().isPlaying(source_);
}

// NaN is ignored because clamp would let it through.
void AudioSource::setVolume(float v) {
    if (std::isnan(v)) return;
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (system_ && source_.valid()) system_->audio().setVolume(source_, volume_);
}

void AudioSource::setPitch(float p) {
    if (std::isnan(p)) return;
    pitch_ = std::clamp(p, kMinPitch, kMaxPitch);
    if (system_ && source_.valid()) system_->audio().setPitch(source_, pitch_);
}

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    FIELD(t, clip);
    FIELD(t, toneFrequency);
    FIELD(t, toneSeconds);
    FIELD(t, toneAmplitude);
    FIELD(t, playOnAwake);
    FIELD(t, loop);
    FIELD(t, music);
    t.property("volume", &AudioSource::volume, &AudioSource::setVolume);
    t.property("pitch", &AudioSource::pitch, &AudioSource::setPitch);
    OPERATION(t, play);
    OPERATION(t, stop);
    // A file takes precedence over a tone, as in ready(); a 440 Hz tone reads "tone 440 Hz", and
    // null means neither is set.
    t.observed("playback", [](const AudioSource& s) {
        json heard = s.clip;
        if (s.clip.empty())
            heard = s.toneFrequency > 0 ? json(fmt::format("tone {} Hz", s.toneFrequency))
                                        : json(nullptr);
        return json{{"clip", heard},
                    {"playing", s.isPlaying()},
                    {"volume", s.volume()},
                    {"pitch", s.pitch()}};
    });
}

}  // namespace rodovia

#pragma once
// A sound in the scene ("AudioSource"): a WAV clip from the assets folder, or a generated sine
// tone when no clip is named. Plays from the start of its clip; heard through the World's
// AudioSceneSystem, whose mix the spectrum reads.
//
// Scene fields: clip (path under assets/, e.g. "sounds/horn.wav"), toneFrequency,
// toneSeconds, toneAmplitude (used when clip is empty), playOnAwake, loop, volume (0..1),
// music (the player's music volume applies),
// pitch (playback rate, 0.5..3; 2 is an octave up and twice as fast).
// Operations: play, stop.
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/component.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class AudioSceneSystem;

class AudioSource : public Component {
  public:
    std::string clip;
    float toneFrequency = 0;  // Hz; 0: no tone
    float toneSeconds = 1;
    float toneAmplitude = 0.5f;
    bool playOnAwake = true;
    bool loop = false;   // read at each play
    bool music = false;  // in the music group: the player's music volume applies

    AudioSource() = default;
    ~AudioSource() override;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    void onCreate() override;

    // From the start of the clip; a source already playing restarts.
    void play();
    void stop();
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] float volume() const { return volume_; }
    // Clamped to 0..1, heard at once.
    void setVolume(float v);
    [[nodiscard]] float pitch() const { return pitch_; }
    // Clamped to kMinPitch..kMaxPitch, heard at once; not a number changes nothing.
    void setPitch(float p);

    static void reflect(TypeBuilder<AudioSource>& t);

  private:
    // The system and the source, made on the first create hook (or the first play before it).
    bool ready();

    AudioSceneSystem* system_ = nullptr;
    SourceId source_;
    bool attached_ = false;
    float volume_ = 1;
    float pitch_ = 1;
};

}  // namespace rodovia

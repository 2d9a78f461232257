#pragma once
// The sounds of a driven vehicle ("VehicleSound" in scenes), following the VehicleController on
// the same object every frame: the engine, the tyres and the brakes.
//
// Engine (a loop): its revs run from 0 at idle to 1 at the top of a gear. A vehicle built from
// vehicle data (VehicleController::spec) has an engine and gearbox of its own: its revs and gear
// are taken as they are. Otherwise the speed picks the
// gear: `gears` equal bands up to topSpeed (m/s); within a band the revs rise from shiftRevs
// (from 0 in first gear) to 1, so an up-shift drops them; past topSpeed they stay at 1. A gear
// shifts down a tenth of a band below its own, so it does not hunt; reversing stays in first. The
// throttle (0..1) adds throttleRevs x throttle of what is left to the top, so the engine revs up at
// rest. The pitch runs idlePitch..maxPitch with the revs; the volume idleVolume..maxVolume with the
// mean of revs and throttle. Both ease toward their targets at `response` per second.
//
// Tyres (a loop): the slip is how fast a wheel slides sideways (VehicleController::slipSpeed);
// the handbrake held at speed slides the rear tyres at the vehicle's speed. The skid is silent
// (stopped) up to skidMinSlip and grows to skidVolume at skidFullSlip m/s and beyond; silent
// while no wheel touches the ground.
//
// Brakes (once per press): when the service brake comes on while the vehicle moves faster than
// brakeMinSpeed m/s, the brake clip plays once at brakeVolume; holding the brake does not
// repeat it.
//
// The dump shows "sound": {gear, revs, enginePitch, engineVolume, skid}.
//
// Scene fields: vehicle (the VehicleController; empty: the one on this object), engineSource,
// skidSource, brakeSource (AudioSources; an empty one is made on a child object from
// engineClip, skidClip or brakeClip, clips under assets/), idlePitch, maxPitch, idleVolume,
// maxVolume, gears, topSpeed, shiftRevs, throttleRevs, response, skidMinSlip, skidFullSlip,
// skidVolume, brakeMinSpeed, brakeVolume. A referenced source keeps its own clip; its loop and
// play are driven from here.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class AudioSource;
class VehicleController;

class VehicleSound : public Component {
  public:
    Ref<VehicleController> vehicle;
    Ref<AudioSource> engineSource;
    Ref<AudioSource> skidSource;
    Ref<AudioSource> brakeSource;
    std::string engineClip = "sounds/engine_loop.wav";
    std::string skidClip = "sounds/tyre_skid.wav";
    std::string brakeClip = "sounds/brake.wav";

    // Engine.
    float idlePitch = 0.8f;
    float maxPitch = 2.0f;
    float idleVolume = 0.35f;
    float maxVolume = 1.0f;
    int gears = 5;
    float topSpeed = 25;  // m/s where the top gear reaches full revs
    float shiftRevs = 0.45f;
    float throttleRevs = 0.3f;
    float response = 8;  // per second

    // Tyres and brakes.
    float skidMinSlip = 2.0f;   // m/s
    float skidFullSlip = 7.0f;  // m/s
    float skidVolume = 0.8f;
    float brakeMinSpeed = 4.0f;  // m/s
    float brakeVolume = 0.9f;

    void onStart() override;
    void onTick() override;

    // The engine's revs, 0..1, and what the sounds were last set to (for tests and gauges).
    [[nodiscard]] float revs() const { return revs_; }
    [[nodiscard]] int gear() const { return gear_; }
    [[nodiscard]] float enginePitch() const { return pitch_; }
    [[nodiscard]] float engineVolume() const { return volume_; }
    [[nodiscard]] float skidLevel() const { return skid_; }

    static void reflect(TypeBuilder<VehicleSound>& t);

  private:
    // The referenced source, else one made on a new child object named `name`.
    AudioSource* source(Ref<AudioSource>& ref, const std::string& clip, const char* name,
                        bool loop);
    // Picks the gear for `speed` (gear_, from 1) and gives the revs of the speed alone.
    float shift(float speed, bool reversing);

    float revs_ = 0;
    int gear_ = 1;
    float pitch_ = 0;
    float volume_ = 0;
    float skid_ = 0;
    bool braking_ = false;
    bool ready_ = false;
    bool settled_ = false;
};

}  // namespace rodovia

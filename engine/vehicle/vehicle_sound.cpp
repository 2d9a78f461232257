/*
 * Turns the motion of a vehicle into engine, skid and brake sounds. onStart finds the controller
 * and makes sure all three sources exist; until that has succeeded, onTick does nothing. Each tick
 * then reads the controller, works out revs and gear (through shift when the spec has no gears),
 * eases them into pitch and volume, and finally sets the skid loop and the brake clip. The
 * smoothed values stay in members, which the getters and the dump read.
 */
#include "engine/vehicle/vehicle_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/vehicle_controller.h"

namespace rodovia {

AudioSource* VehicleSound::source(Ref<AudioSource>& ref, const std::string& clip, const char* name,
                                  bool loop) {
    AudioSource* s = ref.get();
    if (!s) {
        SceneObject& child = world().createObject(name, &gameObject());
        s = &world().addComponent<AudioSource>(child);
        s->clip = clip;
        s->playOnAwake = false;
        // Storing the new source in the caller's reference lets onTick find it, and keeps a later
        // call from making a second child.
        ref.reset(s);
    }
    s->loop = loop;
    return s;
}

void VehicleSound::onStart() {
    if (!vehicle) vehicle.reset(gameObject().getComponent<VehicleController>());
    if (!vehicle) {
        log().error("VehicleSound on '" + gameObject().path() +
                    "': no VehicleController on the object and none referenced; silent");
        return;
    }
    source(engineSource, engineClip, "EngineSound", true);
    source(skidSource, skidClip, "SkidSound", true);
    source(brakeSource, brakeClip, "BrakeSound", false);
    ready_ = true;
    settled_ = false;
}

float VehicleSound::shift(float speed, bool reversing) {
    const int count = reversing ? 1 : std::max(gears, 1);
    // Written as a negation so that NaN is caught along with zero and negative values, before the
    // division by the band.
    if (!(topSpeed > 0)) {
        gear_ = 1;
        return 0;
    }
    const float band = topSpeed / static_cast<float>(std::max(gears, 1));
    const float place = speed / band;  // 0 at rest, `gears` at topSpeed
    const int wanted = std::min(static_cast<int>(place), count - 1) + 1;
    // Up at once; down only a tenth of a band below the gear, so a speed on the edge between
    // two gears does not hunt.
    if (wanted > gear_ || place < static_cast<float>(gear_ - 1) - 0.1f) gear_ = wanted;
    gear_ = std::clamp(gear_, 1, count);
    // Just below the gear's own band the difference is negative; the clamp holds the revs at the
    // bottom of the gear until the down-shift comes.
    const float within = std::clamp(place - static_cast<float>(gear_ - 1), 0.0f, 1.0f);
    return gear_ == 1 ? within : shiftRevs + (1 - shiftRevs) * within;
}

void VehicleSound::onTick() {
    if (!ready_) return;
    VehicleController* v = vehicle.get();
    if (!v) return;  // gone with its object: the sources go with theirs
    const float speed = std::abs(v->forwardSpeed());
    const float throttle = v->throttle();

    // A vehicle with an engine and gearbox of its own tells its revs; else the speed picks them.
    float targetRevs = 0;
    if (const VehicleSpec* spec = v->spec(); spec && !spec->gears.empty()) {
        gear_ = v->gear();
        targetRevs = v->revs();
    } else {
        const float speedRevs = shift(speed, v->forwardSpeed() < 0);
        targetRevs = std::clamp(speedRevs + throttleRevs * throttle * (1 - speedRevs), 0.0f, 1.0f);
    }
    const float targetVolume = idleVolume + (maxVolume - idleVolume) * (targetRevs + throttle) / 2;
    // The first tick starts the engine at its targets; later ones ease toward them.
    const float ease = settled_ ? 1 - std::exp(-std::max(response, 0.0f) * time().deltaTime) : 1.0f;
    settled_ = true;
    revs_ += (targetRevs - revs_) * ease;
    volume_ += (targetVolume - volume_) * ease;
    // Taken from the eased revs, so the pitch needs no easing of its own.
    pitch_ = idlePitch + (maxPitch - idlePitch) * revs_;
    if (AudioSource* engine = engineSource.get()) {
        engine->setPitch(pitch_);
        engine->setVolume(volume_);
        if (!engine->isPlaying()) engine->play();
    }

    float slip = v->slipSpeed();
    if (v->handbrakeOn()) slip = std::max(slip, speed);
    if (v->wheelsOnGround() == 0) slip = 0;
    // The ramp divides by the distance between the two limits; when they are equal or reversed,
    // the skid is simply switched on above skidMinSlip.
    if (skidFullSlip > skidMinSlip) {
        skid_ = std::clamp((slip - skidMinSlip) / (skidFullSlip - skidMinSlip), 0.0f, 1.0f);
    } else {
        skid_ = slip > skidMinSlip ? 1.0f : 0.0f;
    }
    if (AudioSource* skid = skidSource.get()) {
        if (skid_ > 0) {
            skid->setVolume(skidVolume * skid_);
            if (!skid->isPlaying()) skid->play();
        } else if (skid->isPlaying()) {
            skid->stop();
        }
    }

    const bool braking = v->braking() > 0;
    if (braking && !braking_ && speed > brakeMinSpeed) {
        if (AudioSource* brake = brakeSource.get()) {
            brake->setVolume(brakeVolume);
            brake->play();
        }
    }
    // Stored whatever the speed was, so a press that began too slowly stays silent even if the
    // vehicle speeds up while the brake is held.
    braking_ = braking;
}

void VehicleSound::reflect(TypeBuilder<VehicleSound>& t) {
    FIELD(t, vehicle);
    FIELD(t, engineSource);
    FIELD(t, skidSource);
    FIELD(t, brakeSource);
    FIELD(t, engineClip);
    FIELD(t, skidClip);
    FIELD(t, brakeClip);
    FIELD(t, idlePitch);
    FIELD(t, maxPitch);
    FIELD(t, idleVolume);
    FIELD(t, maxVolume);
    FIELD(t, gears);
    FIELD(t, topSpeed);
    FIELD(t, shiftRevs);
    FIELD(t, throttleRevs);
    FIELD(t, response);
    FIELD(t, skidMinSlip);
    FIELD(t, skidFullSlip);
    FIELD(t, skidVolume);
    FIELD(t, brakeMinSpeed);
    FIELD(t, brakeVolume);
    t.observed("sound", [](const VehicleSound& s) {
        return json{{"gear", s.gear()},
                    {"revs", s.revs()},
                    {"enginePitch", s.enginePitch()},
                    {"engineVolume", s.engineVolume()},
                    {"skid", s.skidLevel()}};
    });
}

}  // namespace rodovia

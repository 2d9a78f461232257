/*
 * Turns a path and the truck's state into one frame's steering, throttle and brake. drive picks a
 * point on the path to steer at, then asks wantedSpeed for a speed and closes the gap to it with
 * the pedals. wantedSpeed takes the lowest of the limits for cruise, bends, path end and vehicle
 * ahead. No state is kept between calls, and height is ignored throughout.
 */
#include "app/journey/pilot.h"

#include <algorithm>
#include <cmath>

namespace rodovia {

namespace {

constexpr float kDegrees = 57.29578f;

Vector3 flat(Vector3 v) { return {v.x, 0, v.z}; }

// Signed angle in the ground plane, positive from +z toward +x: a = (0,0,1) and b = (1,0,0) give
// +90.
float yawBetween(Vector3 a, Vector3 b) {
    const float cross = a.z * b.x - a.x * b.z;
    const float dot = a.x * b.x + a.z * b.z;
    return std::atan2(cross, dot) * kDegrees;
}

// Total turn, in degrees, of the path over the first `metres` ahead of the truck.
float bendAhead(const PilotInput& in, float metres) {
    float turned = 0, walked = 0;
    Vector3 last = in.position, heading = flat(in.forward);
    for (const Vector3& p : in.path) {
        const Vector3 step = flat(p - last);
        const float len = step.magnitude();
        // Skipping a tiny step leaves last where it was, so close points add up until they are 0.5
        // m away.
        if (len < 0.5f) continue;
        turned += std::abs(yawBetween(heading, step));
        heading = step;
        walked += len;
        last = p;
        if (walked > metres) break;
    }
    return turned;
}

}  // namespace

float Pilot::remaining(const PilotInput& in) {
    float d = 0;
    Vector3 last = in.position;
    for (const Vector3& p : in.path) {
        d += flat(p - last).magnitude();
        last = p;
    }
    return d;
}

float Pilot::wantedSpeed(const PilotInput& in) const {
    float v = in.cruise;
    // Bends: the sharper the next 40 m, the slower (a town corner at about 6 m/s).
    const float bend = std::max(bendAhead(in, 40) - 10, 0.0f);
    // With cruise 19, a 40 degree bend allows 19 - 30 * 0.25 = 11.5 m/s; a 90 degree one reaches
    // the floor of 6.
    v = std::min(v, std::max(6.0f, in.cruise - bend * 0.25f));
    if (in.stopAtEnd && !in.path.empty()) {
        const float d = std::max(remaining(in) - 1.5f, 0.0f);
        // The speed from which kBraking stops within d: 17.5 m left gives d = 16 and 8 m/s.
        v = std::min(v, std::sqrt(2 * kBraking * d));
        // Past the last point: stop rather than drive on.
        const Vector3 back = flat(in.path.back() - in.position);
        if (in.path.size() == 1 && back.x * in.forward.x + back.z * in.forward.z < 0) v = 0;
    }
    v = std::min(v, std::sqrt(2 * kBraking * std::max(0.0f, in.gapAhead - 10)));
    return v;
}

DriveCommand Pilot::drive(const PilotInput& in) const {
    DriveCommand cmd;
    // At 10 m/s it looks 12 m ahead.
    const float look = std::clamp(4 + 0.8f * std::abs(in.speed), 7.0f, 24.0f);
    Vector3 target = in.path.empty() ? in.position + in.forward : in.path.back();
    for (const Vector3& p : in.path) {
        if (flat(p - in.position).magnitude() >= look) {
            target = p;
            break;
        }
    }
    const Vector3 to = flat(target - in.position);
    const float alpha = yawBetween(flat(in.forward), to) / kDegrees;
    const float dist = std::max(to.magnitude(), 1.0f);
    const float delta = std::atan(2 * in.wheelbase * std::sin(alpha) / dist) * kDegrees;
    cmd.steer = std::clamp(delta / std::max(in.maxSteer, 1.0f), -1.0f, 1.0f);
    // Past 90 degrees the sine shrinks again, so full lock replaces the formula.
    if (std::abs(alpha) > 1.5708f) cmd.steer = alpha > 0 ? 1.0f : -1.0f;  // the point is behind

    const float wanted = wantedSpeed(in);
    if (wanted < 0.3f && std::abs(in.speed) < 0.5f) {
        cmd.handbrake = true;  // parked
    } else if (in.speed < wanted - 0.3f) {
        // Between 0.3 below and 0.6 above the wanted speed neither pedal is pressed, which avoids
        // hunting.
        cmd.throttle = std::clamp((wanted - in.speed) * 0.4f, 0.15f, 1.0f);
    } else if (in.speed > wanted + 0.6f) {
        cmd.brake = std::clamp(0.3f + (in.speed - wanted) * 0.5f, 0.3f, 1.0f);
    }
    return cmd;
}

}  // namespace rodovia

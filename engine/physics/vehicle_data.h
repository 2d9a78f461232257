#pragma once
// What a vehicle model is as a machine: where its wheels are, what it weighs, its engine, gears
// and brakes, the boxes it collides with and how a chase camera frames it. The game's trucks
// read theirs from assets/config/vehicles.json (engine/vehicle/vehicle_table.h); the
// VehicleController is built from one when it is given one.
//
// Positions are metres in the frame of whoever holds the data: the table gives them in the
// model's frame (origin on the ground under the front axle), `shifted` moves them into the
// vehicle body's frame.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/vector3.h"

namespace rodovia {

struct AxleSpec {
    float z = 0;  // along the vehicle
    bool steered = false;
    bool driven = false;
};

struct BoxSpec {
    Vector3 center;
    Vector3 size;
};

struct EngineSpec {
    float powerKw = 150;
    float peakTorque = 900;  // newton metres
    // (rpm, fraction of peakTorque), rpm rising; between points the torque is interpolated.
    std::vector<std::pair<float, float>> torqueCurve{{600, 0.6f}, {1300, 1}, {2500, 0.6f}};
    float idleRpm = 650;
    float shiftUpRpm = 1900;
    float shiftDownRpm = 1050;
    float redlineRpm = 2500;
    float engineBrake = 0.3f;  // drag torque with the throttle shut, as a fraction of the peak
};

struct CameraFraming {
    float distance = 9;   // behind the vehicle's origin, along the ground
    float height = 3.5f;  // above it
    Vector3 lookAt;       // the point the view centres on
};

struct TrailerSpec {
    Vector3 hitch;             // the fifth wheel, where the trailer's kingpin sits
    std::vector<float> axles;  // z of each trailer axle
    float mass = 10000;
};

// Where a fitted part (a roof fairing, a spoiler, a tailgate...) sits on a model: the part's
// origin goes to `position`, and it is stretched by `scale` to the model's size.
struct MountSpec {
    Vector3 position;
    Vector3 scale{1, 1, 1};
    bool onTrailer = false;  // in the frame of the trailer's own body, not the vehicle's
};

struct VehicleSpec {
    std::string name;
    std::string vehicleClass;  // "light", "heavy", ...
    float mass = 4000;
    Vector3 centerOfMass;
    float wheelRadius = 0.5f;
    float track = 2.2f;
    std::vector<AxleSpec> axles;  // front first; two wheels each
    EngineSpec engine;
    std::vector<float> gears;  // forward ratios, first gear first
    float reverseGear = 5;
    float finalDrive = 4;
    float topSpeedKmh = 100;
    float brakeForce = 30000;  // newtons for the whole vehicle
    BoxSpec cab;
    BoxSpec body;
    std::optional<BoxSpec> trailerBox;
    CameraFraming camera;
    std::optional<TrailerSpec> trailer;
    std::map<std::string, MountSpec, std::less<>> mounts;  // by part name

    // The smallest box around the cab, the body and (when `withTrailer`) the trailer.
    [[nodiscard]] BoxSpec bounds(bool withTrailer) const {
        Vector3 lo = cab.center - cab.size * 0.5f, hi = cab.center + cab.size * 0.5f;
        auto grow = [&](const BoxSpec& b) {
            const Vector3 a = b.center - b.size * 0.5f, c = b.center + b.size * 0.5f;
            lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
        };
        grow(body);
        if (withTrailer && trailerBox) grow(*trailerBox);
        return {(lo + hi) * 0.5f, hi - lo};
    }

    // The same vehicle with every position moved by `offset` (model frame to body frame).
    [[nodiscard]] VehicleSpec shifted(Vector3 offset) const {
        VehicleSpec s = *this;
        s.centerOfMass = s.centerOfMass + offset;
        for (AxleSpec& a : s.axles) a.z += offset.z;
        s.cab.center = s.cab.center + offset;
        s.body.center = s.body.center + offset;
        if (s.trailerBox) s.trailerBox->center = s.trailerBox->center + offset;
        s.camera.lookAt = s.camera.lookAt + offset;
        // Distance and height count from the origin.
        s.camera.distance -= offset.z;
        s.camera.height += offset.y;
        if (s.trailer) {
            s.trailer->hitch = s.trailer->hitch + offset;
            for (float& z : s.trailer->axles) z += offset.z;
        }
        for (auto& [part, mount] : s.mounts)
            if (!mount.onTrailer) mount.position = mount.position + offset;
        return s;
    }
};

}  // namespace rodovia

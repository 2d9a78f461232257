#pragma once
// The autopilot's hands and feet: steers a truck toward a point a little way along a path
// (pure pursuit) and holds a wanted speed with throttle and brake, slowing for bends ahead,
// for the vehicle ahead and to stop at the path's end when asked.
#include <span>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/physics/vehicle_controller.h"

namespace rodovia {

struct PilotInput {
    Vector3 position;
    Vector3 forward;                // the truck's heading
    float speed = 0;                // along the heading, m/s (negative: reversing)
    std::span<const Vector3> path;  // points ahead, nearest first
    float cruise = 19;              // wanted speed on a clear road, m/s
    bool stopAtEnd = false;         // come to rest on the last point
    float gapAhead = 1e9f;          // metres to the vehicle ahead
    float wheelbase = 3.6f;         // the truck's, metres
    float maxSteer = 32;            // its lock at this speed, degrees
};

class Pilot {
  public:
    static constexpr float kWheelbase = 3.6f;
    static constexpr float kMaxSteer = 32;  // degrees, the truck's full lock
    static constexpr float kBraking = 2;    // m/s^2 planned when stopping

    // The speed it aims for this frame, and the command that goes for it.
    [[nodiscard]] float wantedSpeed(const PilotInput& in) const;
    [[nodiscard]] DriveCommand drive(const PilotInput& in) const;

    // Metres along the path from the truck to its last point.
    [[nodiscard]] static float remaining(const PilotInput& in);
};

}  // namespace rodovia

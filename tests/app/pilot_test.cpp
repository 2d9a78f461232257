// The autopilot's pilot: which way it steers, when it brakes, where it stops.
#include "app/journey/pilot.h"

#include <gtest/gtest.h>

#include <vector>

namespace rodovia {
namespace {

// A car at the origin facing +z with a cruise speed of 20, so a positive x in a path point lies on
// the side where steering is positive. The path is a non-const reference, so each caller has to
// pass a named vector, not a temporary.
PilotInput heading(std::vector<Vector3>& path, float speed) {
    PilotInput in;
    in.position = {0, 0, 0};
    in.forward = {0, 0, 1};
    in.speed = speed;
    in.path = path;
    in.cruise = 20;
    return in;
}

TEST(Pilot, SteersTowardThePathAndFullLockForAPointBehind) {
    struct Case {
        Vector3 point;
        int sign;  // of the steering
    } cases[] = {{{10, 0, 20}, 1}, {{-10, 0, 20}, -1}, {{0, 0, 20}, 0}, {{5, 0, -20}, 1}};
    for (const Case& c : cases) {
        std::vector<Vector3> path{c.point};
        DriveCommand cmd = Pilot().drive(heading(path, 5));
        // Multiplying by the sign lets one check serve both sides: for the point at x = -10 the
        // steering itself must be below -0.1.
        if (c.sign == 0)
            EXPECT_EQ(cmd.steer, 0) << c.point.x;
        else
            EXPECT_GT(cmd.steer * static_cast<float>(c.sign), 0.1f)
                << c.point.x << " " << c.point.z;
    }
    // The loop asks only for the right side; a point behind must give exactly full lock.
    std::vector<Vector3> behind{{5, 0, -20}};
    EXPECT_EQ(Pilot().drive(heading(behind, 5)).steer, 1.0f);
}

TEST(Pilot, HoldsItsSpeedSlowsForBendsAndForTheCarAhead) {
    std::vector<Vector3> straight, bend;
    for (int i = 1; i <= 20; ++i) straight.push_back({0, 0, 6.0f * static_cast<float>(i)});
    for (int i = 1; i <= 3; ++i) bend.push_back({0, 0, 6.0f * static_cast<float>(i)});
    // The corner lies 18 ahead, where the path turns from +z to +x.
    for (int i = 1; i <= 10; ++i) bend.push_back({6.0f * static_cast<float>(i), 0, 18});
    Pilot p;
    EXPECT_EQ(p.wantedSpeed(heading(straight, 20)), 20);
    EXPECT_LT(p.wantedSpeed(heading(bend, 20)), 10) << "a right-angle turn ahead";
    PilotInput close = heading(straight, 20);
    close.gapAhead = 12;  // 2 m to spare before its 10 m gap: a walking pace
    EXPECT_LT(p.wantedSpeed(close), 4);
    // At 10 the car is below its cruise of 20, so it must accelerate.
    EXPECT_GT(p.drive(heading(straight, 10)).throttle, 0);
    EXPECT_GT(p.drive(close).brake, 0);
}

TEST(Pilot, ComesToRestOnTheLastPoint) {
    std::vector<Vector3> path{{0, 0, 4}, {0, 0, 8}};
    PilotInput in = heading(path, 8);
    in.stopAtEnd = true;
    // The path ends 8 ahead, so the wanted speed must already be below the current 8, which is
    // what makes the next check brake.
    EXPECT_LT(Pilot().wantedSpeed(in), 7);
    EXPECT_GT(Pilot().drive(in).brake, 0);
    std::vector<Vector3> there{{0, 0, 0.5f}};
    PilotInput at = heading(there, 0.2f);
    at.stopAtEnd = true;
    EXPECT_EQ(Pilot().wantedSpeed(at), 0);
    EXPECT_TRUE(Pilot().drive(at).handbrake) << "parked";
}

}  // namespace
}  // namespace rodovia

/*
 * Plays scripted JSON steps against the chase scene and checks where CamConfig puts the camera,
 * which way it turns and how wide it looks. Each test builds its own CameraSession, so no pose
 * carries over between cases. The steps set the poses or velocity first and then advance the
 * clock, and the transforms are read afterwards. Yaws are compared through headingDelta, because
 * 359.99 and 0.01 are nearly the same heading although the numbers are far apart.
 */
#include <gtest/gtest.h>

#include "tests/game/cameras/camera_session.h"

namespace rodovia {
namespace {

using testing::CameraSession;
using testing::fixture;
using testing::flat;
using testing::headingDelta;
using testing::json;
using testing::move;
using testing::set;
using testing::step;
using testing::turn;

constexpr double kStep = 0.02;  // one physics step per frame

// The camera stands `distance` behind `heading` from the truck, at the given height, looking
// at the truck.
void expectBehind(CameraSession& s, float heading, float distance, float height) {
    // The factor turns degrees into radians. Yaw 0 faces +Z and yaw 90 faces +X, so at heading 90
    // and distance 6.4 the camera is expected at truck.x - 6.4 with z unchanged.
    Vector3 truck = s.at("truck").position();
    Vector3 cam = s.at("chaseCam").position();
    float r = heading * 0.017453292f;
    Vector3 back{-std::sin(r) * distance, 0, -std::cos(r) * distance};
    EXPECT_NEAR(cam.x, truck.x + back.x, 1e-3);
    EXPECT_NEAR(cam.z, truck.z + back.z, 1e-3);
    EXPECT_NEAR(cam.y, truck.y + height, 1e-3);
    Vector3 look = (truck - cam).normalized();
    Vector3 f = s.at("chaseCam").forward();
    EXPECT_NEAR(dot(look, f), 1.0f, 1e-4);
}

TEST(CamConfig, SettlesBehindAStandingTruck) {
    CameraSession s(fixture("chase.json"));
    s.play({move("truck", {5, 0.5f, 5}, {0, 30, 0}), step(300, kStep)});
    EXPECT_NEAR(headingDelta(s.yaw("truck"), 30), 0, 0.05);
    expectBehind(s, s.yaw("truck"), 6.4f, 1.4f);
    EXPECT_FLOAT_EQ(s.fov("chaseCam"), 60);
}

TEST(CamConfig, EasesTheShorterWayRound) {
    // The wanted yaw is the truck's own, or half a turn more once its speed along its forward axis
    // drops below -0.5. At yaw 270 forward is -X, so a velocity of 3 along +X is reversing: 270 +
    // 180 = 450, which is 90, and a quarter of the way from 80 is 82.5.
    struct Case {
        const char* name;
        float truckYaw;
        Vector3 velocity;  // world units per second
        float cameraYaw;
        float expected;  // after one step, a quarter of the way
    } cases[] = {
        {"through north", 10, {0, 0, 0}, 350, 355},
        {"back through north", 350, {0, 0, 0}, 10, 5},
        {"half a turn goes the positive way", 0, {0, 0, -0.6f}, 0, 45},
        {"exactly -0.5 is not reversing", 0, {0, 0, -0.5f}, 20, 15},
        {"reversing with a wanted yaw above 360", 270, {3, 0, 0}, 80, 82.5f},
        {"rolling forward keeps behind", 90, {4, 0, 0}, 100, 97.5f},
    };
    for (const auto& c : cases) {
        CameraSession s(fixture("chase.json"));
        // Damping 12.5 x 0.02 s gives the quarter. The poses are set just before the one measured
        // step, so a single easing separates cameraYaw from the result: 350 plus a quarter of 20
        // is 355.
        s.play({set("chaseCam", "CamConfig", "rotationDamping", 12.5), step(2, kStep),
                move("truck", {0, 0.5f, 0}, {0, c.truckYaw, 0}),
                set("truck", "RigidBody", "velocity", {c.velocity.x, c.velocity.y, c.velocity.z}),
                turn("chaseCam", {0, c.cameraYaw, 0}), step(1, kStep)});
        EXPECT_NEAR(headingDelta(s.yaw("chaseCam"), c.expected), 0, 0.05) << c.name;
    }
}

TEST(CamConfig, WidensTheViewWithSpeed) {
    struct Case {
        // The view is 60 plus half the speed: 60 + 30 / 2 = 75. At 100 it is still the full 110,
        // so no cap applies up to there.
        float speed;
        float fov;
    } cases[] = {{0, 60}, {30, 75}, {100, 110}};
    for (const auto& c : cases) {
        CameraSession s(fixture("chase.json"));
        s.play({step(2, kStep), set("truck", "RigidBody", "velocity", {0, 0, c.speed}),
                step(1, kStep)});
        EXPECT_FLOAT_EQ(s.fov("chaseCam"), c.fov) << c.speed;
    }
}

TEST(CamConfig, ALongFrameJumpsAndAStoppedClockOnlyPlaces) {
    CameraSession s(fixture("chase.json"));
    // rotationDamping x dt = 3 x 0.5 >= 1: the wanted yaw at once.
    s.play({step(2, kStep), move("truck", {0, 0.5f, 0}, {0, 120, 0}), step(1, 0.5)});
    EXPECT_NEAR(headingDelta(s.yaw("chaseCam"), s.yaw("truck")), 0, 0.05);

    // No time passes in this frame, so nothing eases, yet the horizontal place is still worked
    // out: the move leaves the camera over the origin and the frame puts it 6.4 from the truck.
    s.play({turn("chaseCam", {0, 40, 0}),
            move("chaseCam", {0, 7, 0}, {0, 40, 0}),
            {{"timeScale", 0}},
            step(1, kStep)});
    EXPECT_NEAR(headingDelta(s.yaw("chaseCam"), 40), 0, 0.05);  // yaw and height kept
    EXPECT_NEAR(s.at("chaseCam").position().y, 7, 1e-4);
    Vector3 offset = flat(s.at("chaseCam").position() - s.at("truck").position());
    EXPECT_NEAR(offset.magnitude(), 6.4f, 1e-3);
}

TEST(CamConfig, WithoutCarBodyOrCameraDoesNothingAndSaysWhy) {
    CameraSession s(fixture("chase.json"));
    json d = s.play({step(50, kStep)});
    EXPECT_EQ(s.at("noCar").position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(s.at("noBody").position(), (Vector3{4, 5, 6}));
    EXPECT_EQ(s.at("noCamera").position(), (Vector3{7, 8, 9}));
    std::vector<std::string> errors = d["errors"];
    // Counts the errors containing the fragment. After 50 frames each must appear once, so a
    // message repeated every frame fails.
    auto count = [&](const std::string& fragment) {
        return std::count_if(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(fragment) != std::string::npos;
        });
    };
    EXPECT_EQ(count("CamConfig on 'noCar' (id noCar): its car is not set"), 1);
    EXPECT_EQ(count("CamConfig on 'noBody' (id noBody): its car 'prop' (id prop) has no RigidBody"),
              1);
    EXPECT_EQ(count("CamConfig on 'noCamera' (id noCamera): its own object has no Camera"), 1);
    EXPECT_EQ(errors.size(), 3u);
    // Given a car later, it starts following.
    s.play({set("noCar", "CamConfig", "car", "truck"), step(200, kStep)});
    Vector3 offset = flat(s.at("noCar").position() - s.at("truck").position());
    EXPECT_NEAR(offset.magnitude(), 6.4f, 1e-3);
}

}  // namespace
}  // namespace rodovia

/*
 * Runs the driving scene through key, pointer, axis and button input and checks the three cameras
 * the player can switch between. Input steps go in before the frames that should see them, and
 * results are read from the live objects or from the dump. Tests of the orbit and follow cameras
 * first switch to that view and assert that it is the only active one, because the later checks
 * mean nothing otherwise.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/cameras/camera_session.h"

namespace rodovia {
namespace {

using testing::CameraSession;
using testing::flat;
using testing::frames;
using testing::headingDelta;
using testing::json;
using testing::set;

json hold(const char* key, bool held = true) { return {{"hold", key}, {"held", held}}; }
json click(const char* id) { return {{"click", id}}; }
// Calls the switching operation directly with any step, which allows jumps and negative values
// that the button test does not produce.
json switchBy(int um) {
    return {{"call", "camSwitch"},
            {"component", "TrocaCam"},
            {"operation", "TrocarCam"},
            {"argument", um}};
}

// Gives the index of the one active camera, or -1 when none or several are active, so a switch
// that leaves two cameras on fails just like one that turns them all off.
int activeView(CameraSession& s) {
    int view = -1, count = 0;
    const char* ids[] = {"chaseCam", "orbitCam", "followCam"};
    for (int i = 0; i < 3; ++i) {
        if (s.active(ids[i])) view = i, ++count;
    }
    return count == 1 ? view : -1;
}

// Where the chase camera stands, seen from the truck: + in front, - behind.
float cameraAhead(CameraSession& s) {
    // Height is dropped from both vectors, so the result is a ground distance along the truck's
    // heading: a camera straight behind at 6.4 gives -6.4, and one standing off to the side gives
    // a value nearer 0.
    Vector3 offset = flat(s.at("chaseCam").position() - s.at("truck").position());
    return dot(offset, flat(s.at("truck").forward()).normalized());
}

TEST(DrivingCameras, ChaseCameraRidesBehindThenSwingsToTheFrontWhenReversing) {
    CameraSession s("driving");
    s.play({frames(60), hold("w"), frames(120), hold("w", false), frames(90)});
    EXPECT_GT(s.at("truck").position().z, 3);  // it drove forward
    EXPECT_NEAR(cameraAhead(s), -6.4f, 0.05);
    EXPECT_GT(s.fov("chaseCam"), 60);  // still rolling

    // Brake to a stop, then reverse; track the camera's heading on its way round.
    s.play({hold("s"), frames(1)});
    // The final heading alone cannot tell which way the camera went round, so the size of each
    // frame's turn is summed. Going back and forth adds up too. The frames are run directly on the
    // world, six seconds of them at 1/60 s, with the key still held from the step above.
    float last = s.yaw("chaseCam"), travelled = 0;
    for (int i = 0; i < 360; ++i) {
        s.world->frame(1.0f / 60);
        float now = s.yaw("chaseCam");
        travelled += std::fabs(headingDelta(last, now));
        last = now;
    }
    EXPECT_LT(s.object("truck").getComponent<VehicleController>()->forwardSpeed(), -0.5f);
    EXPECT_NEAR(cameraAhead(s), 6.4f, 0.1);  // in front, looking back at the truck
    // The direction from camera to truck is opposite to the truck's forward when the camera stands
    // in front, hence -1.
    Vector3 look = flat(s.at("truck").position() - s.at("chaseCam").position()).normalized();
    EXPECT_NEAR(dot(look, flat(s.at("truck").forward()).normalized()), -1, 1e-3);
    EXPECT_LT(travelled, 200);  // half a turn, plus the truck's own small turns: not the long way
    EXPECT_GT(travelled, 170);
}

TEST(DrivingCameras, TheCameraButtonCyclesTheViews) {
    CameraSession s("driving");
    s.play({frames(1)});
    // The view after the first frame is recorded before any click, so four clicks give five
    // entries, and the fourth entry shows the wrap from 2 back to 0.
    std::vector<int> seen{activeView(s)};
    for (int i = 0; i < 4; ++i) {
        s.play({click("camButton"), frames(1)});
        seen.push_back(activeView(s));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST(DrivingCameras, TheCounterOutsideTheViews) {
    // The counter adds each argument, and 3 or more becomes 0 on a frame tick. A negative counter
    // matches no view and leaves the active one alone: 1 shows view 1, then -2 makes the counter
    // -1 while view 1 stays.
    struct Case {
        const char* name;
        std::vector<int> calls;
        int counter;  // after the next frame tick
        int view;
    } cases[] = {
        {"3 or more starts again", {5}, 0, 0},
        {"from 2 to 3 to 0", {1, 1, 1}, 0, 0},
        {"negative keeps the views", {1, -2}, -1, 1},
        {"further negative", {-1, -1}, -2, 0},
    };
    for (const auto& c : cases) {
        CameraSession s("driving");
        s.play({frames(1)});
        // A frame follows every call, so the counter is wrapped and the view applied before the
        // next argument is added.
        for (int um : c.calls) s.play({switchBy(um), frames(1)});
        json d = s.dump();
        EXPECT_EQ(d["objects"]["camSwitch"]["components"]["TrocaCam"]["CamAtiva"], c.counter)
            << c.name;
        EXPECT_EQ(activeView(s), c.view) << c.name;
    }
}

TEST(DrivingCameras, OrbitWhileThePointerIsHeldZoomAlways) {
    CameraSession s("driving");
    s.play({frames(30), click("camButton"), frames(1)});
    ASSERT_EQ(activeView(s), 1);
    Vector3 pivot = s.at("truck").position();
    float before = distance(s.at("orbitCam").position(), pivot);
    float yawBefore = s.yaw("orbitCam");

    // Not held: no orbit, the zoom narrows the main camera by scroll x sensitivity.
    s.play({{{"axis", "Mouse X"}, {"value", 3}},
            {{"axis", "Mouse ScroolWheel"}, {"value", 1}},
            frames(1)});
    EXPECT_NEAR(headingDelta(yawBefore, s.yaw("orbitCam")), 0, 0.2);
    EXPECT_FLOAT_EQ(s.fov("orbitCam"), 50);

    // Held: 3 units of "Mouse X" turn 15 degrees about the pivot.
    pivot = s.at("truck").position();
    s.play({{{"pointer", true}},
            {{"axis", "Mouse X"}, {"value", 3}},
            frames(1),
            {{"pointer", false}}});
    EXPECT_NEAR(headingDelta(yawBefore, s.yaw("orbitCam")), 15, 0.5);
    EXPECT_NEAR(distance(s.at("orbitCam").position(), s.at("truck").position()), before, 0.05);

    // A wide negative scroll stops at maxFov; a wide positive one at minFov.
    s.play({{{"axis", "Mouse ScroolWheel"}, {"value", -100}}, frames(1)});
    EXPECT_FLOAT_EQ(s.fov("orbitCam"), 90);
    s.play({{{"axis", "Mouse ScroolWheel"}, {"value", 100}}, frames(1)});
    EXPECT_FLOAT_EQ(s.fov("orbitCam"), 20);
    EXPECT_EQ(s.world->log().errorCount(), 0u);
}

TEST(DrivingCameras, TheOrbitStaysAboveTheGroundShortOfStraightDownWithTheHorizonLevel) {
    CameraSession s("driving");
    s.play({frames(30), click("camButton"), frames(1)});
    ASSERT_EQ(activeView(s), 1);
    // The distance before any dragging is the reference: the orbit may change the angle to the
    // truck but not the radius.
    const float radius = distance(s.at("orbitCam").position(), s.at("truck").position());
    // Dragged far each way, and sideways at the same time: it stops at either end.
    for (float y : {-40.0f, 40.0f, 7.0f, -7.0f}) {
        SCOPED_TRACE(y);
        for (int i = 0; i < 6; ++i) {
            s.play({{{"pointer", true}},
                    {{"axis", "Mouse X"}, {"value", 2}},
                    {{"axis", "Mouse Y"}, {"value", y}},
                    frames(1),
                    {{"pointer", false}}});
            // Elevation is the angle of the camera above the truck's horizontal plane, in degrees,
            // and must stay from 5 to 80. Equal height and ground offset would give 45. Up staying
            // positive rules out a camera that has gone over the top and hangs upside down.
            const Vector3 offset = s.at("orbitCam").position() - s.at("truck").position();
            const float elevation = std::atan2(offset.y, flat(offset).magnitude()) * 57.29578f;
            EXPECT_GE(elevation, 5 - 1e-2);
            EXPECT_LE(elevation, 80 + 1e-2);
            EXPECT_NEAR(offset.magnitude(), radius, 0.05);
            EXPECT_GT(s.at("orbitCam").up().y, 0);
            EXPECT_NEAR(s.at("orbitCam").right().y, 0, 1e-3);  // the horizon is level
        }
    }
}

TEST(DrivingCameras, TheZoomSliderSetsTheFollowDistance) {
    CameraSession s("driving");
    // A step of 2 from the initial 0 goes straight to the follow view.
    s.play({switchBy(2), frames(2)});
    ASSERT_EQ(activeView(s), 2);
    EXPECT_NEAR(flat(s.at("followCam").position() - s.at("truck").position()).magnitude(), 8, 1e-3);
    // The slider's clamped value must reach both the component's distance field and the camera's
    // real place, so both are checked. The distance is measured along the ground, without height.
    s.play({set("zoomSlider", "Slider", "value", 0), frames(1)});  // clamped to its minimum, 4
    json d = s.dump();
    EXPECT_EQ(d["objects"]["followCam"]["components"]["VehicleCamera"]["distance"], 4.0);
    EXPECT_NEAR(flat(s.at("followCam").position() - s.at("truck").position()).magnitude(), 4, 1e-3);
}

TEST(DrivingCameras, AMisspeltAxisIsReportedOnce) {
    CameraSession s("driving");
    // The same unknown name is sent in two separate frames, so a count of 1 shows that the report
    // is kept to one per name and not one per use.
    s.play({{{"axis", "Mouse Scrollwheel"}, {"value", 1}},
            frames(1),
            {{"axis", "Mouse Scrollwheel"}, {"value", 1}},
            frames(1)});
    EXPECT_EQ(s.world->log().errorCount(), 1u);
    EXPECT_TRUE(s.world->log().contains("no axis named \"Mouse Scrollwheel\""));
}

}  // namespace
}  // namespace rodovia

// The vehicle controller and its follow camera on a flat ground, driven by held keys.
#include "engine/physics/vehicle_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/engine_types.h"
#include "engine/core/world.h"
#include "engine/physics/follow_camera.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene_loader.h"

namespace rodovia {
namespace {

using nlohmann::json;

// Built on the first call and kept until the process ends, so the worlds of all tests here share
// one registry.
const TypeRegistry& registry() {
    static const TypeRegistry r = [] {
        TypeRegistry t;
        registerEngineTypes(t);
        registerPhysicsComponents(t);
        return t;
    }();
    return r;
}

// The argument holds settings for the controller, and the type is filled in here. An empty object
// keeps the controller's defaults, while a JSON null leaves the controller out.
json truckObject(json vehicle = json::object()) {
    json components = json::array({
        {{"type", "RigidBody"}, {"mass", 1500}},
        {{"type", "BoxCollider"}, {"size", {2, 1.2, 5}}, {"center", {0, 0.4, 0}}},
    });
    if (!vehicle.is_null()) {
        vehicle["type"] = "VehicleController";
        components.push_back(vehicle);
    }
    // The box is 1.2 high and centred 0.4 above the origin, so from y = 1.2 its underside starts
    // 1.2 + 0.4 - 0.6 = 1.0 above the ground and the truck drops onto its wheels.
    return {{"id", "truck"}, {"position", {0, 1.2, 0}}, {"components", components}};
}

// A running world with ground, truck and follow camera, already settled when a test gets it. The
// ground box is 1 thick and centred at -0.5, which puts its top at y = 0.
struct Drive {
    explicit Drive(json truck = truckObject()) {
        WorldOptions o;
        o.assetsDir = RODOVIA_ASSETS_DIR;
        world = std::make_unique<World>(registry(), PreferenceStore::inMemory(), o);
        installPhysics(*world);
        json objects = json::array({
            {{"id", "ground"},
             {"position", {0, -0.5, 0}},
             {"components", {{{"type", "BoxCollider"}, {"size", {1000, 1, 1000}}}}}},
            truck,
            {{"id", "cam"},
             {"components", {{{"type", "VehicleCamera"}, {"target", "truck"}, {"distance", 8}}}}},
        });
        auto loaded = loadSceneJson(json{{"objects", objects}}, "test", registry());
        EXPECT_TRUE(loaded) << loaded.error();
        world->replaceScene(std::move(*loaded));
        run(100);  // settle on the suspension
    }
    // A frame is 0.02 s, so 50 frames make a second: run(150) drives for 3 s.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world->frame(0.02f);
    }
    // A key stays down over later frames until it is set again with false.
    void hold(const char* key, bool held = true) { world->input().setKeyHeld(key, held); }
    SceneObject& truck() { return *world->findById("truck"); }
    // The pointer is used unchecked, so this is only for trucks that have the controller.
    VehicleController& vehicle() { return *truck().getComponent<VehicleController>(); }
    RigidBody& body() { return *truck().getComponent<RigidBody>(); }
    // Degrees from +z, growing towards +x: a forward of (1, 0, 0) gives 90. The result jumps from
    // 180 to -180, so the checks on it hold only while the truck has turned less than half a
    // circle.
    float heading() {
        Vector3 f = truck().transform.forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }

    std::unique_ptr<World> world;
};

TEST(VehicleController, AParkedTruckRestsOnItsWheels) {
    Drive d;
    EXPECT_EQ(d.vehicle().wheelsOnGround(), 4);
    Vector3 before = d.truck().transform.position();
    d.run(100);
    EXPECT_LT(distance(before, d.truck().transform.position()), 0.01f);
    // The underside of the box is 0.2 below the origin, so this keeps it more than 0.4 above the
    // ground.
    EXPECT_GT(before.y, 0.6f);  // carried by the suspension, the body clear of the ground
    EXPECT_EQ(d.world->log().errorCount(), 0u);
}

TEST(VehicleController, ThrottleBrakeAndReverse) {
    Drive d;
    d.hold("w");
    d.run(150);
    float fast = d.vehicle().forwardSpeed();
    EXPECT_GT(fast, 3);
    EXPECT_GT(d.truck().transform.position().z, 5);
    EXPECT_NEAR(d.heading(), 0, 3);

    d.hold("w", false);
    d.run(25);
    float coasting = d.vehicle().forwardSpeed();
    EXPECT_LT(coasting, fast);
    EXPECT_GT(coasting, 0.5f);

    d.hold("s");  // brakes while rolling forward ...
    // 25 frames are 0.5 s, in which 6 m/s^2 takes off about 3 m/s; the check asks for 2.
    d.run(25);
    EXPECT_LT(d.vehicle().forwardSpeed(), coasting - 2);  // about 6 m/s^2
    d.run(150);                                           // ... and reverses once stopped
    EXPECT_LT(d.vehicle().forwardSpeed(), -1);
}

// Runs the same drive to both sides; multiplying by the sign turns the left turn into the same
// comparison as the right one.
TEST(VehicleController, SteeringRightTurnsTheHeadingRight) {
    for (float sign : {1.0f, -1.0f}) {
        Drive d;
        d.hold("w");
        d.hold(sign > 0 ? "d" : "a");
        d.run(150);
        EXPECT_EQ(d.vehicle().steerAngle(), 30 * sign);
        EXPECT_GT(d.heading() * sign, 20) << sign;
        d.hold(sign > 0 ? "d" : "a", false);
        // 30 frames are 0.6 s, so coming back from 30 degrees takes at least 50 degrees per
        // second.
        d.run(30);  // the wheels come back to straight at steerSpeed
        EXPECT_EQ(d.vehicle().steerAngle(), 0);
    }
}

// Of the command's numbers, the first is the throttle, the second the brake and the third the
// steering, where 0.5 gives 15 of the 30 degrees.
TEST(VehicleController, ACommandDrivesInsteadOfTheKeysUntilCleared) {
    Drive d;
    d.hold("s");  // ignored while a command is set
    d.vehicle().setCommand(DriveCommand{0.5f, 0, 0.5f, false});
    d.run(150);
    EXPECT_GT(d.vehicle().forwardSpeed(), 2);
    EXPECT_EQ(d.vehicle().steerAngle(), 15);  // half of full lock
    EXPECT_GT(d.heading(), 10);
    float half = d.vehicle().forwardSpeed();

    // A second truck starts from rest and drives for the same 3 s, so the two speeds can be
    // compared.
    Drive full;
    full.vehicle().setCommand(DriveCommand{1, 0, 0, false});
    full.run(150);
    EXPECT_GT(full.vehicle().forwardSpeed(), half * 1.5f);  // throttle scales the engine

    full.vehicle().setCommand(DriveCommand{0, 1, 0, false});
    full.run(10);
    // Speed is taken 10 and 20 frames after the command, so losing more than 1 m/s in that 0.2 s
    // means braking harder than 5 m/s^2.
    float braking = full.vehicle().forwardSpeed();
    full.run(10);
    EXPECT_LT(full.vehicle().forwardSpeed(), braking - 1);

    // The key from the start of the test was never released, so it takes over at once; 6 s leave
    // time to stop and then pick up speed backwards.
    d.vehicle().setCommand(std::nullopt);  // back to the held key: brakes, then reverses
    d.run(300);
    EXPECT_LT(d.vehicle().forwardSpeed(), -1);
}

TEST(VehicleController, DragAndRollingResistanceSlowACoastingTruck) {
    struct Case {
        float drag, rolling;
        float lossLow, lossHigh;  // m/s lost over 2 s from 20 m/s
    } cases[] = {
        {0, 0, -0.01f, 0.15f},  // nothing slows it: it keeps its speed
        // (0.8 x 400 + 0.015 x 1500 x 9.81) / 1500 = 0.36 m/s^2 at 20 m/s, less as it slows.
        {0.8f, 0.015f, 0.55f, 0.8f},
        {3.2f, 0, 1.4f, 2.0f},
    };
    // The last case works out as 3.2 x 400 / 1500 = 0.85 m/s^2 at 20 m/s, so at most about 1.7 m/s
    // over 2 s and somewhat less as the speed falls.
    for (const auto& c : cases) {
        Drive d(truckObject({{"dragCoefficient", c.drag}, {"rollingResistance", c.rolling}}));
        // The speed is set directly, with no key held, so the engine has no part in the result.
        d.body().setVelocity({0, 0, 20});
        d.run(1);
        float start = d.vehicle().forwardSpeed();
        d.run(100);
        float loss = start - d.vehicle().forwardSpeed();
        EXPECT_GT(loss, c.lossLow) << c.drag << " " << c.rolling;
        EXPECT_LT(loss, c.lossHigh) << c.drag << " " << c.rolling;
    }
}

// This truck has neither body nor collider. Drive has already run 100 frames and 10 more follow,
// so an error repeated every frame would show in the count.
TEST(VehicleController, WithoutADynamicBodyItSaysSoOnce) {
    json truck = {{"id", "truck"}, {"components", {{{"type", "VehicleController"}}}}};
    Drive d(truck);
    d.run(10);
    EXPECT_EQ(d.world->log().errorCount(), 1u);
    EXPECT_TRUE(d.world->log().contains(
        "VehicleController on 'truck' (id truck): needs a Dynamic RigidBody on the same object"));
}

// The same key means different things: from rest "s" counts as throttle, for reversing, while at
// 15 m/s forward it counts as braking. At 8 m/s sideways across straight wheels nearly all of the
// motion is slip.
TEST(VehicleController, TellsWhatTheDriverAskedForAndHowTheTyresSlide) {
    struct Case {
        const char* what;
        Vector3 velocity;
        const char* key;
        float throttle, braking;
        bool handbrake;
        float slipLow, slipHigh;
    } cases[] = {
        {"parked", {0, 0, 0}, nullptr, 0, 0, false, 0, 0.1f},
        {"pulling away", {0, 0, 0}, "w", 1, 0, false, 0, 0.1f},
        {"reversing", {0, 0, 0}, "s", 1, 0, false, 0, 0.1f},
        {"braking", {0, 0, 15}, "s", 0, 1, false, 0, 0.3f},
        {"handbrake", {0, 0, 15}, "space", 0, 0, true, 0, 0.3f},
        {"sliding sideways", {8, 0, 0}, nullptr, 0, 0, false, 6, 8.5f},
    };
    for (const Case& c : cases) {
        Drive d;
        d.body().setVelocity(c.velocity);
        if (c.key) d.hold(c.key);
        // Two frames are enough for the controller to read the key, and few enough that the speed
        // given above has hardly changed.
        d.run(2);
        EXPECT_EQ(d.vehicle().throttle(), c.throttle) << c.what;
        EXPECT_EQ(d.vehicle().braking(), c.braking) << c.what;
        EXPECT_EQ(d.vehicle().handbrakeOn(), c.handbrake) << c.what;
        EXPECT_GE(d.vehicle().slipSpeed(), c.slipLow) << c.what;
        EXPECT_LE(d.vehicle().slipSpeed(), c.slipHigh) << c.what;
    }
}

TEST(VehicleCamera, KeepsItsDistanceBehindTheTruck) {
    Drive d;
    d.hold("w");
    d.run(100);
    // The height is dropped, so the distance of 8 is measured level with the ground.
    auto offset = [&] {
        Vector3 o = d.world->findById("cam")->transform.position() - d.truck().transform.position();
        return Vector3{o.x, 0, o.z};
    };
    EXPECT_NEAR(offset().magnitude(), 8, 1e-3);
    // Straight behind would give -8; -7.9 allows the camera to be about 9 degrees off that line.
    EXPECT_LT(dot(offset(), d.truck().transform.forward()), -7.9f);  // behind
    d.world->findById("cam")->getComponent<VehicleCamera>()->distance = 5;
    // One frame must be enough for the new distance, so the camera may not ease towards it.
    d.run(1);
    EXPECT_NEAR(offset().magnitude(), 5, 1e-3);
}

}  // namespace
}  // namespace rodovia

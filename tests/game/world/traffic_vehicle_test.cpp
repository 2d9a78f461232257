// The traffic's vehicles, each built from its own data on the trucks' controller: they reach
// the traffic's pace, stop straight and short, turn as the drivers steer them within their grip
// and never tip, even when steered harder than a driver would.
#include "game/world/traffic_vehicle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/vehicle/vehicle_table.h"
#include "game/world/GeradorTrafego.h"
#include "game/world/Trafego.h"
#include "tests/game/game_session.h"

namespace rodovia::testing {
namespace {

constexpr float kPace = 16;  // m/s: the map's traffic drives at most this fast

struct Road {
    explicit Road(const VehicleSpec& spec) : s("") {
        SceneObject& ground = s.world->createObject("ground");
        ground.transform.setPosition({0, -0.5f, 0});
        s.world->addComponent<BoxCollider>(ground).size = {20000, 1, 20000};
        car = &s.world->createObject("car");
        car->transform.setPosition({0, TrafficBody::kGroundBelow, 0});
        equipTrafficVehicle(*s.world, *car, spec);
        run(100);  // settled on its springs
    }
    void run(int steps) {
        for (int i = 0; i < steps; ++i) s.world->frame(0.02f);
    }
    VehicleController& vehicle() { return *car->getComponent<VehicleController>(); }
    void drive(float throttle, float brake = 0, float steer = 0) {
        vehicle().setCommand(DriveCommand{throttle, brake, steer, false});
    }
    // Seconds until `done` holds (or `limit`), the command kept by `hold` each step.
    template <class Done, class Hold>
    float until(Done done, Hold hold, float limit) {
        float t = 0;
        for (; !done() && t < limit; t += 0.02f) {
            hold();
            run(1);
        }
        return t;
    }
    // Holds the speed near `target` (m/s) with the steering share `steer`.
    void cruise(float target, float steer) {
        const float v = vehicle().forwardSpeed();
        drive(v < target ? std::clamp((target - v) / 4, 0.2f, 1.0f) : 0, 0, steer);
    }

    GameSession s;
    SceneObject* car = nullptr;
};

TEST(TrafficVehicles, EachKindDrivesBrakesAndTurnsWithinItsGrip) {
    auto table = VehicleTable::loadFile(std::string(RODOVIA_ASSETS_DIR) + "/config/vehicles.json");
    ASSERT_TRUE(table) << table.error;
    struct Kind {
        const char* model;
        float toPaceMax;  // seconds from rest to kPace
    };
    const Kind kinds[] = {
        {"traffic_car", 10}, {"traffic_van", 12}, {"traffic_bus", 25}, {"traffic_truck", 25}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.model);
        const VehicleSpec* spec = table.table->find(k.model);
        ASSERT_NE(spec, nullptr);
        Road r(*spec);
        VehicleController& v = r.vehicle();
        ASSERT_NE(v.spec(), nullptr);
        EXPECT_EQ(v.wheelsOnGround(), 4) << "standing on its own wheels";
        EXPECT_FLOAT_EQ(r.car->getComponent<RigidBody>()->mass, spec->mass);
        const float rest = r.car->transform.position().y;
        EXPECT_NEAR(rest, TrafficBody::kGroundBelow, 0.15f) << "at the drawn ride height";

        const float toPace =
            r.until([&] { return v.forwardSpeed() >= kPace; }, [&] { r.drive(1); }, 40);
        EXPECT_LE(toPace, k.toPaceMax);

        // Full brakes from the pace: a short straight stop, the tyres never sliding sideways.
        const Vector3 from = r.car->transform.position();
        const Vector3 heading = r.car->transform.forward();
        float slid = 0;
        r.until([&] { return v.forwardSpeed() < 0.3f; },
                [&] {
                    r.drive(0, 1);
                    slid = std::max(slid, v.slipSpeed());
                },
                10);
        const float stop = distance(r.car->transform.position(), from);
        EXPECT_LE(stop, kPace * kPace / (2 * 4.0f)) << "at least 4 m/s^2 of braking";
        EXPECT_GE(stop, kPace * kPace / (2 * 9.0f)) << "no harder than the tyres hold";
        EXPECT_GT(dot(r.car->transform.forward(), heading), 0.999f);
        EXPECT_LT(slid, 0.3f);

        // At the pace, the most steering a driver asks for: a steady turn, every wheel down,
        // sideways pull about the drivers' limit and the tyres holding.
        r.until([&] { return v.forwardSpeed() >= kPace; }, [&] { r.drive(1); }, 40);
        float lowestUp = 1, worstSlip = 0, pull = 0;
        int lifted = 0;
        for (int i = 0; i < 300; ++i) {
            const float share =
                Trafego::parteDoVolante(v.forwardSpeed(), v.wheelbase(), v.steerLock());
            r.cruise(kPace, share);
            r.run(1);
            if (i < 150) continue;  // into the turn
            lowestUp = std::min(lowestUp, r.car->transform.up().y);
            worstSlip = std::max(worstSlip, v.slipSpeed());
            lifted = std::max(lifted, 4 - v.wheelsOnGround());
            const Vector3 w = r.car->getComponent<RigidBody>()->angularVelocity();
            pull = std::abs(w.y * v.forwardSpeed());
        }
        EXPECT_EQ(lifted, 0);
        EXPECT_GT(lowestUp, 0.98f);
        EXPECT_LT(worstSlip, 1.0f);
        EXPECT_LT(pull, Trafego::kAderencia * 1.3f);
        EXPECT_GT(pull, Trafego::kAderencia * 0.5f) << "the turn uses the grip it may";

        // Pushed harder than any driver does (full lock at the pace): it never tips.
        for (int i = 0; i < 300; ++i) {
            r.cruise(kPace, 1);
            r.run(1);
            lowestUp = std::min(lowestUp, r.car->transform.up().y);
        }
        EXPECT_GT(lowestUp, 0.9f);
    }
}

}  // namespace
}  // namespace rodovia::testing

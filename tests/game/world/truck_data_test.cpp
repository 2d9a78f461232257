// Every truck of the garage on the map: built from its model's data, its wheels on the model's
// axles, its cameras behind the whole rig.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <cmath>
#include <string>

#include "engine/physics/vehicle_controller.h"
#include "engine/vehicle/vehicle_table.h"
#include "game/cameras/CamConfig.h"
#include "game/state/DataGame.h"
#include "tests/game/game_session.h"

namespace rodovia::testing {
namespace {

TEST(MapTrucks, EachTruckDrivesOnItsOwnAxlesAndIsFramedWhole) {
    auto table = VehicleTable::loadFile(std::string(RODOVIA_ASSETS_DIR) + "/config/vehicles.json");
    ASSERT_TRUE(table) << table.error;
    GameSession s("world");
    for (int i = 0; i < 20; ++i) DataGame::TrucksFloat[i] = 1.0f;
    s.play({frames(2), {{"click", "start0"}}, frames(2)});
    for (int i = 0; i < 20; ++i) {
        const std::string model = fmt::format("truck{:02}", i);
        SCOPED_TRACE(model);
        DataGame::TruckIndex = i;
        s.play({frames(60)});
        ASSERT_TRUE(s.object("truck" + std::to_string(i)).activeInHierarchy());
        const auto& vehicle = *s.object("truck").getComponent<VehicleController>();
        ASSERT_NE(vehicle.spec(), nullptr);
        ASSERT_EQ(vehicle.spec()->name, model);
        const VehicleSpec& spec = *table.table->find(model);
        // The drawn wheels stand where the model's axles are (the body sits at the model's
        // origin in the truck).
        const Transform& truck = s.object("truck").transform;
        const Vector3 origin = s.object("truck" + std::to_string(i)).transform.localPosition;
        const char* wheels[] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
        for (int w = 0; w < 4; ++w) {
            const Vector3 at =
                truck.inverseTransformPoint(s.object(wheels[w]).transform.position());
            const float axle = spec.axles[static_cast<size_t>(w / 2)].z + origin.z;
            EXPECT_NEAR(at.z, axle, 0.05) << wheels[w];
            EXPECT_NEAR(std::abs(at.x), spec.track / 2, 0.05) << wheels[w];
            EXPECT_NEAR(at.y, origin.y + spec.wheelRadius, 0.1) << wheels[w];
        }
        // The chase camera stands behind the tail of the rig, above its roof.
        const auto& chase = *s.object("chaseCam").getComponent<CamConfig>();
        EXPECT_FLOAT_EQ(chase.distance, spec.camera.distance - origin.z);
        const BoxSpec bounds = spec.bounds(true);
        const float tail = bounds.center.z - bounds.size.z / 2 + origin.z;
        const float roof = bounds.center.y + bounds.size.y / 2 + origin.y;
        const Vector3 cam = truck.inverseTransformPoint(s.object("chaseCam").transform.position());
        EXPECT_LT(cam.z, tail - 3);
        EXPECT_GT(cam.y, roof);
    }
}

}  // namespace
}  // namespace rodovia::testing

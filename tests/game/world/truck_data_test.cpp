// Every truck of the garage on the map: built from its model's data, its wheels on the model's
// axles, its cameras behind the whole rig.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <cmath>
#include <string>
#include <utility>

#include "engine/math/quaternion.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/trailer.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widget_stack.h"
#include "engine/vehicle/vehicle_table.h"
#include "game/cameras/CamConfig.h"
#include "game/navigation/GPS.h"
#include "game/navigation/SeletorDestino.h"
#include "game/road/Entregas.h"
#include "game/road/Trabalho.h"
#include "game/state/DataGame.h"
#include "game/world/TP_Script.h"
#include "tests/game/game_session.h"

namespace rodovia::testing {
namespace {

TEST(MapTrucks, EachTruckDrivesOnItsOwnAxlesAndIsFramedWhole) {
    auto table = VehicleTable::loadFile(std::string(RODOVIA_ASSETS_DIR) + "/config/vehicles.json");
    ASSERT_TRUE(table) << table.error;
    GameSession s("world");
    for (int i = 0; i < 20; ++i) DataGame::TrucksFloat[i] = 1.0f;
    DataGame::UsarPxFloat[0] = DataGame::UsarAerofolioFloat[0] = 1.0f;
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
        // The fitted parts moved to this model's own mount points.
        for (const auto& [part, id] : {std::pair{"px", "pxRoof"},
                                       {"pxSkirts", "pxSkirts"},
                                       {"spoiler", "spoiler"},
                                       {"tailgate", "trunkLid"},
                                       {"speaker", "speakerBox"}}) {
            const MountSpec& m = spec.mounts.at(part);
            // A rig's tailgate and speaker ride on its trailer's body.
            const Transform& on = m.onTrailer ? s.object("trailer").transform : truck;
            const Vector3 at = on.inverseTransformPoint(s.object(id).transform.position());
            const Vector3 want = m.position + (m.onTrailer ? Vector3{} : origin);
            EXPECT_NEAR((at - want).magnitude(), 0, 0.01) << id;
        }
    }
}

TEST(MapTrucks, AnEmptyTankCutsTheDriveAndThePumpHoldsTheTruckUntilItIsFull) {
    GameSession s("world");
    s.play({frames(2), {{"click", "start0"}}, frames(30)});
    auto& vehicle = *s.object("truck").getComponent<VehicleController>();
    auto speed = [&] { return vehicle.forwardSpeed(); };
    auto set = [](const char* id, const char* component, const char* field, json value) {
        return json{{"set", id}, {"component", component}, {"field", field}, {"value", value}};
    };
    s.play({set("fuel", "Gasolina", "GasolinaTruck", 0.001),
            frames(2),
            {{"hold", "w"}, {"held", true}},
            frames(120)});
    EXPECT_FALSE(vehicle.engineOn);
    EXPECT_LT(std::abs(speed()), 0.1f) << "no fuel, no pull";
    // At the pump: held while it fills (in two seconds here, the clock's lapse included), then
    // the engine pulls again.
    s.play({set("fuel", "Gasolina", "Velocidade", 1.0),
            {{"call", "station"}, {"component", "Abastecer"}, {"operation", "AbastecerTruck"}},
            frames(10)});
    EXPECT_TRUE(vehicle.holdBrakes);
    EXPECT_LT(std::abs(speed()), 0.1f);
    s.play({frames(200)});
    EXPECT_FALSE(vehicle.holdBrakes);
    EXPECT_TRUE(vehicle.engineOn);
    EXPECT_GT(speed(), 1) << "full again, it drives";
}

TEST(MapTrucks, RecoverPutsAFlippedTruckUprightOnTheNearestLaneFacingAlongIt) {
    GameSession s("world");
    s.play({frames(2), {{"click", "start0"}}, frames(30)});
    auto& body = *s.object("truck").getComponent<RigidBody>();
    const Vector3 off = s.object("truck").transform.position() + Vector3{7, 0.5f, 4};
    body.setPosition(off);
    body.setRotation(Quaternion::euler(0, 70, 180));  // on its roof, askew, off the lane
    s.play({frames(60)});
    ASSERT_LT(s.object("truck").transform.up().y, 0) << "it lies on its roof";
    // The screen darkens, the truck moves in the dark, and the screen clears.
    const auto darkness = [&] {
        return s.object("recoverScreen").getComponent<WidgetStack>()->backdrop.a;
    };
    s.play({{{"click", "recoverButton"}}, frames(9)});
    EXPECT_TRUE(s.active("recoverScreen")) << "the fade shows first";
    EXPECT_GT(darkness(), 0.3f);
    EXPECT_LT(s.object("truck").transform.up().y, 0) << "still where it lay, as it darkens";
    s.play({frames(9)});
    EXPECT_GT(darkness(), 0.9f);
    EXPECT_GT(s.object("truck").transform.up().y, 0.99f) << "moved in the dark";
    s.play({frames(60)});
    EXPECT_FALSE(s.active("recoverScreen"));
    const Transform& truck = s.object("truck").transform;
    EXPECT_GT(truck.up().y, 0.99f);
    EXPECT_LT(body.velocity().magnitude(), 0.5f);
    // On a lane point, facing the next point of that lane.
    const GPS& gps = *s.object("gps").getComponent<GPS>();
    const Point* on = nullptr;
    for (const Point& p : gps.points) {
        const Vector3 d = p.position - truck.position();
        if (std::sqrt(d.x * d.x + d.z * d.z) < 0.3f && !p.neighbours.empty()) on = &p;
    }
    ASSERT_NE(on, nullptr);
    const Vector3 along =
        gps.points[static_cast<size_t>(on->neighbours.front())].position - on->position;
    const Vector3 f = truck.forward();
    const float cos =
        (f.x * along.x + f.z * along.z) /
        (std::sqrt(f.x * f.x + f.z * f.z) * std::sqrt(along.x * along.x + along.z * along.z));
    EXPECT_GT(cos, 0.99f);
    // The key does the same.
    body.setRotation(Quaternion::euler(0, 0, 90));
    s.play({frames(30), {{"press", "r"}}, frames(60)});
    EXPECT_GT(truck.up().y, 0.99f);
}

// A big truck pulls its trailer as a body of its own; a teleport or a recover moves the whole
// rig, the trailer straight behind the tractor.
TEST(MapTrucks, ARigIsTeleportedAndRecoveredWhole) {
    GameSession s("world");
    DataGame::TruckIndex = 12;
    DataGame::TrucksFloat[12] = 1.0f;
    s.play({frames(2), {{"click", "start12"}}, frames(30)});
    const auto& rig = *s.object("trailerRig").getComponent<Trailer>();
    const Transform& tractor = s.object("truck").transform;
    const Transform& trailer = s.object("trailer").transform;
    auto behind = [&] {
        const Vector3 at = tractor.inverseTransformPoint(trailer.position());
        EXPECT_TRUE(rig.attached());
        EXPECT_LT(at.z, -4) << "behind the cab";
        EXPECT_LT(std::abs(at.x), 0.5f);
        EXPECT_LT(std::abs(rig.articulation()), 5);
        EXPECT_GT(trailer.up().y, 0.99f);
    };
    behind();
    EXPECT_TRUE(s.active("trailer12"));
    EXPECT_FALSE(s.active("trailer7"));

    s.object("tpButtons").getComponent<TP_Script>()->City2();
    s.play({frames(30)});
    EXPECT_LT(distance(tractor.position(), s.object("tp2").transform.position()), 5);
    behind();

    auto& body = *s.object("truck").getComponent<RigidBody>();
    body.setPosition(tractor.position() + Vector3{7, 0.5f, 4});
    body.setRotation(Quaternion::euler(0, 70, 180));  // on its roof, askew, off the lane
    s.play({frames(60)});
    s.play({{{"press", "r"}}, frames(90)});
    EXPECT_GT(tractor.up().y, 0.99f);
    behind();
}

TEST(MapJobs, ACargoGoesToAnotherDepotTheGpsRoutesThereAndOnlyThereItIsDelivered) {
    GameSession s("world");
    s.play({frames(2), {{"click", "start0"}}, frames(30)});
    // The player stands at depot 2 and takes cargo 3.
    s.object("depotPanel2").setActive(true);
    ASSERT_TRUE(s.object("depot2Cargo3").getComponent<Button>()->click());
    s.play({frames(2)});
    const auto& jobs = *s.object("jobs").getComponent<Trabalho>();
    EXPECT_EQ(jobs.IdCarga, 3);
    EXPECT_EQ(s.object("deliveries").getComponent<Entregas>()->Destino, 2);
    EXPECT_EQ(s.object("destinations").getComponent<SeletorDestino>()->Escolhido, 5)
        << "the GPS routes to depot 3";
    EXPECT_TRUE(s.object("gps").getComponent<GPS>()->gpsAtivado);
    EXPECT_FALSE(s.active("depot2Deliver")) << "no delivery where the cargo was taken";
    EXPECT_FALSE(s.active("depot1Deliver"));
    EXPECT_TRUE(s.active("depot3Deliver"));
    // Delivered there, the job is done and no depot offers a delivery.
    const float before = DataGame::Dinheiro;
    s.object("depotPanel3").setActive(true);
    ASSERT_TRUE(s.object("depot3Deliver").getComponent<Button>()->click());
    s.play({frames(2)});
    EXPECT_FLOAT_EQ(DataGame::Dinheiro - before, jobs.ValorCargas[2]);
    for (const char* id : {"depot1Deliver", "depot2Deliver", "depot3Deliver"})
        EXPECT_FALSE(s.active(id)) << id;
}

// Every cargo on offer names, in the player's words, the town whose depot it goes to (the one
// taking it routes to) and its pay in the player's currency.
TEST(MapJobs, EachCargoNamesItsDestinationAndPayInThePlayersWords) {
    GameSession s("world", ":memory:", "pt_BR");
    s.play({frames(2)});
    const auto& jobs = *s.object("jobs").getComponent<Trabalho>();
    for (int depot = 1; depot <= 3; ++depot) {
        for (int cargo = 1; cargo <= 7; ++cargo) {
            const std::string id = fmt::format("depot{}Cargo{}", depot, cargo);
            SCOPED_TRACE(id);
            const auto& button = *s.object(id).getComponent<Button>();
            int to = -1;
            for (const ClickBinding& b : button.onClick)
                if (b.operation == "Aceitar") to = b.argument.get<int>();
            ASSERT_GE(to, 0);
            EXPECT_NE(to, depot - 1) << "never the depot it is taken at";
            const std::string caption = button.shownCaption();
            EXPECT_NE(caption.find(fmt::format("» {}:", to + 1)), std::string::npos) << caption;
            const std::string pay = s.world->culture().currency(jobs.ValorCargas[cargo - 1]);
            EXPECT_NE(caption.find(pay), std::string::npos) << caption << " / " << pay;
            // The way there along the roads, a town or two away, comes with it.
            const std::string km = button.captionArgs[2];
            ASSERT_EQ(km.rfind("tenths:", 0), 0u) << km;
            const float metres = std::stof(km.substr(7)) * 1000;
            EXPECT_GT(metres, 500);
            EXPECT_LT(metres, 6000);
        }
    }
}

}  // namespace
}  // namespace rodovia::testing

// The world a player drives (assets/scenes/world.json): its road graph, the garage opening onto
// the map with the truck as the shops left it, the traffic, the settings and the pause.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <queue>
#include <set>
#include <string>

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_scene_system.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/flow/Configuracoes.h"
#include "game/navigation/GPS.h"
#include "game/navigation/SeletorDestino.h"
#include "game/road/Gasolina.h"
#include "game/road/Pedagio.h"
#include "game/road/Radar.h"
#include "game/road/SpeedOMeter.h"
#include "game/road/TriggerCancela.h"
#include "game/world/GeradorTrafego.h"
#include "game/world/Trafego.h"
#include "tests/game/game_session.h"

namespace rodovia::testing {
namespace {

// A step for play() that presses the first truck's button. Tests needing another truck click its
// own, such as start12.
json start() { return {{"click", "start0"}}; }

// Points reachable from `from` along the directed lanes.
std::vector<bool> reachable(const std::vector<Point>& points, int from) {
    // Breadth-first search over neighbour indices. `from` must be a valid index, so the list
    // cannot be empty.
    std::vector<bool> seen(points.size(), false);
    std::queue<int> todo;
    todo.push(from);
    seen[static_cast<size_t>(from)] = true;
    while (!todo.empty()) {
        const int p = todo.front();
        todo.pop();
        for (int n : points[static_cast<size_t>(p)].neighbours) {
            if (seen[static_cast<size_t>(n)]) continue;
            // Marked when queued, not when taken out: a point with several ways in is queued once,
            // and loops in the road graph end.
            seen[static_cast<size_t>(n)] = true;
            todo.push(n);
        }
    }
    return seen;
}

TEST(Map, LoadsCleanAndEveryRoadPointReachesEveryOther) {
    GameSession s("world");
    json d = s.play({frames(2)});
    EXPECT_EQ(d["errors"], json::array());
    const GPS& gps = *s.object("gps").getComponent<GPS>();
    // Also the guard for what follows: the searches start at point 0, which has to exist.
    ASSERT_GT(gps.points.size(), 2000u);
    // One-way lanes everywhere, yet a way from any point to any other: forward from point 0
    // reaches all, and so does every point's way back to point 0 (checked from a sample).
    const auto fromFirst = reachable(gps.points, 0);
    EXPECT_EQ(std::count(fromFirst.begin(), fromFirst.end(), false), 0);
    // One search per sampled point keeps this affordable: 2001 points would give 21 searches, from
    // 0, 97, 194 and so on up to 1940. A sampled point that reaches 0 reaches the whole graph, by
    // the check above.
    for (size_t p = 0; p < gps.points.size(); p += 97)
        EXPECT_TRUE(reachable(gps.points, static_cast<int>(p))[0]) << "point " << p;
}

TEST(Map, TheStartButtonBringsTheSelectedTruckToLifeAndHidesTheGarage) {
    GameSession s("world");
    s.play({frames(2)});
    EXPECT_TRUE(s.active("garageUI"));
    EXPECT_TRUE(s.active("garageCam"));
    // The truck is in the scene from the start but inactive, and nothing can be driven until the
    // button is pressed.
    EXPECT_FALSE(s.object("truck").activeInHierarchy());
    json d = s.play({start(), frames(2)});
    EXPECT_FALSE(s.active("garageUI"));
    EXPECT_FALSE(s.active("garageCam"));
    EXPECT_TRUE(s.active("drivingUI"));
    EXPECT_TRUE(s.object("truck").activeInHierarchy());
    EXPECT_TRUE(s.active("chaseCam")) << "the camera switcher shows view 0, the chase camera";
    EXPECT_TRUE(s.active("truck0"));
    EXPECT_FALSE(s.active("truck1"));
    EXPECT_EQ(d["errors"], json::array());
}

TEST(Map, TheTruckCarriesItsBodyWheelsStickersPxAndSpoilerFromTheShops) {
    GameSession s("world");
    // The shops' results are static fields, so setting them before the first frame stands for a
    // visit there. Wheels need two flags, owned and equipped; the sticker, Px and spoiler get just
    // their Usar flag here and are still expected to show.
    DataGame::TruckIndex = 12;
    DataGame::TrucksFloat[12] = 1.0f;
    DataGame::EquiparRodasFloat[2] = 1.0f;
    DataGame::RodasFloat[2] = 1.0f;
    DataGame::UsarAdesivosP1Float[4] = 1.0f;
    DataGame::UsarPxFloat[0] = 1.0f;
    DataGame::UsarAerofolioFloat[0] = 1.0f;
    json d = s.play({frames(2), {{"click", "start12"}}, frames(2)});
    EXPECT_TRUE(s.object("truck12").activeInHierarchy());
    EXPECT_TRUE(s.object("trailer12").activeInHierarchy()) << "a big truck pulls a trailer";
    EXPECT_FALSE(s.active("truck0"));
    // Wheel objects are named by set and corner. On each corner set 2 must replace the stock wheel
    // rather than be drawn over it.
    for (int w = 0; w < 4; ++w) {
        EXPECT_TRUE(s.active("wheelSet2_" + std::to_string(w)));
        EXPECT_FALSE(s.active("wheelStock_" + std::to_string(w)));
        EXPECT_FALSE(s.active("wheelSet0_" + std::to_string(w)));
    }
    // A set marked equipped but not owned stays in the shop: the stock wheels come back.
    DataGame::RodasFloat[2] = 0.0f;
    // No reload and no new start: the parts follow the fields while the truck is out, so one frame
    // is enough for the change to show.
    s.play({frames(1)});
    EXPECT_FALSE(s.active("wheelSet2_0"));
    EXPECT_TRUE(s.active("wheelStock_0"));
    // Design 4 is on in the P1 family alone. Its neighbour 3 and the same number in the first
    // family must stay hidden, which catches a mix-up of either index or family.
    EXPECT_TRUE(s.active("stickerAdesivosP1_4"));
    EXPECT_FALSE(s.active("stickerAdesivosP1_3"));
    EXPECT_FALSE(s.active("stickerAdesivos_4"));
    EXPECT_TRUE(s.active("pxPart"));
    EXPECT_TRUE(s.active("spoiler"));
    EXPECT_EQ(d["errors"], json::array());
}

// Every renderer of the world draws a primitive or a model file that exists, and the stickers'
// textures load: shown one family at a time, each design's planes carry its picture.
TEST(Map, TheTrucksModelsAndStickerTexturesAreThere) {
    GameSession s("world");
    json d = s.play({frames(1)});
    size_t models = 0;
    for (const auto& o : s.world->objects()) {
        const auto* r = o->getComponent<MeshRenderer>();
        // Objects without a renderer and those drawing a built-in primitive need no file. Any
        // other mesh name stands for models/<name>.glb under the assets directory.
        if (!r || primitiveMesh(r->mesh)) continue;
        ++models;
        EXPECT_TRUE(std::filesystem::exists(std::string(RODOVIA_ASSETS_DIR) + "/models/" + r->mesh +
                                            ".glb"))
            << o->id << " draws " << r->mesh;
    }
    // The sum is 20 + 64 + 2 = 86, so at least 87 are needed. Renderers are counted, not distinct
    // files: a model drawn by four wheels counts four times.
    EXPECT_GT(models, 20u + 4u * 16u + 2u) << "bodies, wheels, Px, spoiler";
    // A different number in each family, 3 to 6, so that a picture taken from the wrong family
    // shows up as a wrong name below.
    DataGame::UsarAdesivosFloat[3] = 1.0f;
    DataGame::UsarAdesivosP1Float[4] = 1.0f;
    DataGame::UsarAdesivosP2Float[5] = 1.0f;
    DataGame::UsarAdesivosP3Float[6] = 1.0f;
    d = s.play({start(), frames(2)});
    EXPECT_EQ(d["errors"], json::array());
    // A plane's name is its family, its design number and its own number within the design:
    // stickerAdesivosP1_4_1 is plane 1 of design 4.
    const struct {
        const char* plane;
        const char* texture;
    } cases[] = {{"stickerAdesivos_3_0", "textures/sticker_lateral_3.png"},
                 {"stickerAdesivos_3_1", "textures/sticker_lateral_3.png"},
                 {"stickerAdesivosP1_4_1", "textures/sticker_porta_4.png"},
                 {"stickerAdesivosP2_5_0", "textures/sticker_capo_5.png"},
                 {"stickerAdesivosP3_6_1", "textures/sticker_traseira_6.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plane);
        EXPECT_TRUE(s.object(c.plane).activeInHierarchy());
        const Material& m = s.object(c.plane).getComponent<MeshRenderer>()->drawnMaterial();
        // Stops the test before the texture is dereferenced if the material has none.
        ASSERT_TRUE(m.mainTexture);
        EXPECT_EQ(m.mainTexture->name, c.texture);
        EXPECT_TRUE(m.mainTexture->consistent());
    }
}

TEST(Map, TheWorkshopIsReachedFromTheGarageAndLeadsBackToIt) {
    GameSession s("world");
    // The click only asks for the change; the frame after it lets the new scene come up before its
    // name is read.
    s.play({frames(2), {{"click", "toWorkshop"}}, frames(1)});
    EXPECT_EQ(s.world->sceneName(), "world_workshop");
    s.play({{{"click", "backToGarage"}}, frames(2)});
    EXPECT_EQ(s.world->sceneName(), "world");
    EXPECT_TRUE(s.active("garageUI"));
    EXPECT_EQ(s.dump()["errors"], json::array());
}

TEST(Map, ADestinationButtonRoutesTheGpsThere) {
    GameSession s("world");
    s.play(
        {frames(2), start(), frames(2), {{"click", "gpsButton"}}, {{"click", "dest4"}}, frames(1)});
    EXPECT_FALSE(s.active("destinationsPanel"));  // choosing closes the list
    const GPS& gps = *s.object("gps").getComponent<GPS>();
    EXPECT_TRUE(gps.gpsAtivado);
    // A route this long is clearly not a leftover stub, and the assertion makes back() valid on
    // the next line.
    ASSERT_GT(gps.rota.size(), 50u);
    // The route ends on the road, at the point nearest the depot, not at the depot's own position.
    EXPECT_EQ(gps.rota.back(), gps.FindNearestPoint(s.object("depot2Spot").transform.position()));
    EXPECT_EQ(s.object("destinations").getComponent<SeletorDestino>()->Escolhido, 4);
}

TEST(Map, TrafficDrivesTheRoadsAndFollowsItsSetting) {
    GameSession s("world");
    // 100 frames of 0.04 s are 4 s of game time, enough for the traffic to get going before
    // positions are noted.
    s.play({frames(2), start(), {{"frames", 100}, {"dt", 0.04}}});
    auto fleet = s.world->findAllWithTag("Traffic");
    ASSERT_EQ(fleet.size(), 20u);
    std::vector<Vector3> before;
    for (SceneObject* v : fleet) {
        EXPECT_EQ(v->layer, 9);
        before.push_back(v->transform.position());
    }
    s.play({{{"frames", 100}, {"dt", 0.04}}});
    int moved = 0;
    // Straight-line distance over another 4 s, so more than 10 m means over 2.5 m/s on average.
    // Five of the 20 may be waiting or slow without failing the test.
    for (size_t i = 0; i < fleet.size(); ++i)
        moved += distance(fleet[i]->transform.position(), before[i]) > 10;
    EXPECT_GE(moved, 15) << "most of the traffic is on its way";

    // From 20 down to 5 while the game runs: the surplus has to go within two frames. The pointers
    // in fleet are not to be used after this.
    s.object("settings").getComponent<Configuracoes>()->DefinirTrafego(5);
    s.play({frames(2)});
    EXPECT_EQ(s.world->findAllWithTag("Traffic").size(), 5u);
    EXPECT_EQ(s.dump()["errors"], json::array());
}

// The truck on the right lane of H2, facing along it, for `frameCount` frames of 0.04 s.
void parkOnHighway(GameSession& s, int frameCount) {
    SceneObject& stretch = s.object("H2_60");
    // From the middle of the stretch: up half its thickness to the surface, 1.3 more for the
    // truck's own height, then 3.5 to the right for the lane.
    const Vector3 at = stretch.transform.position() +
                       Vector3{0, stretch.transform.lossyScale().y / 2 + 1.3f, 0} +
                       stretch.transform.right() * 3.5f;
    // Yaw 0 faces +z, hence atan2(x, z) and not the usual (y, x): a stretch running along +x gives
    // 90 degrees. The factor turns radians into degrees.
    const Vector3 f = stretch.transform.forward();
    s.play({{{"move", "truck"},
             {"position", {at.x, at.y, at.z}},
             {"rotation", {0, std::atan2(f.x, f.z) * 57.29578f, 0}}},
            {{"frames", frameCount}, {"dt", 0.04}}});
}

// Traffic kept within 450 m of the player: on a highway there are cars ahead and behind, of
// several kinds and colours; new ones appear out of sight; one that tips over is put back
// upright.
TEST(Map, TrafficCrowdsRoundThePlayerInKindsAndColoursAndNeverStaysTipped) {
    GameSession s("world");
    // Set before the first frame, so the traffic is placed with this radius from the outset.
    s.object("traffic").getComponent<GeradorTrafego>()->RaioMaximo = 450;
    s.play({frames(2), start(), frames(2)});
    // 250 frames of 0.04 s give the traffic 10 s to gather round the truck.
    parkOnHighway(s, 250);
    const Vector3 player = s.object("truck").transform.position();
    int near = 0;
    std::set<std::string> kinds, colours;
    for (SceneObject* v : s.world->findAllWithTag("Traffic")) {
        near += distance(v->transform.position(), player) < 400;
        kinds.insert(v->getComponent<MeshRenderer>()->mesh);
        colours.insert(v->getComponent<MeshRenderer>()->materialName);
    }
    EXPECT_GE(near, 6) << "cars within 400 m of the player";
    EXPECT_GE(kinds.size(), 3u);
    EXPECT_GE(colours.size(), 5u);

    // Ten more: each appears behind the player or beyond the haze.
    auto fleet = s.world->findAllWithTag("Traffic");
    // The fleet was listed just before, and the count goes from 20 to 30, so a car not in that
    // list is one of the ten new ones.
    s.object("settings").getComponent<Configuracoes>()->DefinirTrafego(30);
    s.play({frames(30)});
    const Vector3 ahead = s.object("truck").transform.forward();
    int fresh = 0;
    for (SceneObject* v : s.world->findAllWithTag("Traffic")) {
        if (std::find(fleet.begin(), fleet.end(), v) != fleet.end()) continue;
        ++fresh;
        const Vector3 d = v->transform.position() - s.object("truck").transform.position();
        // A car passes if it is over 250 m away in any direction or anywhere behind the truck's
        // nose: 100 m behind is fine, 100 m in front is not.
        EXPECT_TRUE(d.magnitude() > 250 || dot(d, ahead) < 0) << v->name << " appeared in sight";
    }
    EXPECT_EQ(fresh, 10);

    SceneObject& car = *fleet[0];
    // Half a turn about x leaves the car on its roof, with up().y at -1. It has 0.8 s to recover,
    // and 0.9 allows a lean of about 25 degrees.
    car.transform.setRotation(Quaternion::euler({180, 0, 0}));
    s.play({{{"frames", 20}, {"dt", 0.04}}});
    EXPECT_GT(car.transform.up().y, 0.9f) << "put back on its wheels";
}

// As the scene has it, the traffic keeps round the player: on a highway there are cars ahead
// most of the time, coming the other way, and the player is not left behind a slower one.
TEST(Map, AHighwayShowsSeveralCarsAheadMostOfTheTime) {
    GameSession s("world");
    s.play({frames(2), start(), frames(2)});
    parkOnHighway(s, 100);
    int busy = 0, samples = 0, sameWayAhead = 0;
    // Ten samples 2 s apart, so 20 s of traffic are judged and one empty moment does not decide
    // the result.
    for (int k = 0; k < 10; ++k, ++samples) {
        s.play({{{"frames", 50}, {"dt", 0.04}}});
        const Transform& truck = s.object("truck").transform;
        int ahead = 0;
        for (SceneObject* v : s.world->findAllWithTag("Traffic")) {
            // In the truck's own frame z runs ahead and x sideways, so both limits below turn with
            // the truck. A car at z 100 and x 120 is more than 45 degrees off and is skipped.
            const Vector3 d = truck.inverseTransformPoint(v->transform.position());
            // In view: within 600 m, less than 45 degrees off the truck's heading (the road bends).
            if (d.z <= 0 || d.z > 600 || std::abs(d.x) > d.z) continue;
            ++ahead;
            // Within the haze ahead, going the player's way.
            if (d.z < 250 && dot(v->transform.forward(), truck.forward()) > 0.7f) ++sameWayAhead;
        }
        busy += ahead >= 3;
    }
    // With 10 samples the integer sum gives 7, so three samples may fall short.
    EXPECT_GE(busy, samples * 7 / 10) << "samples with three or more cars within 600 m ahead";
    // This adds up sightings, not cars: one car that stays ahead counts again in each sample. The
    // limit of 10 is an average of one per sample.
    EXPECT_LE(sameWayAhead, samples) << "cars that appeared ahead going the player's way";
}

TEST(Map, TrafficNeverSetsOffARadar) {
    GameSession s("world");
    s.play({frames(2), start(), frames(5)});
    const float money = DataGame::Dinheiro;
    SceneObject& radar = s.object("radar1");
    // One car at a time is set right on the radar and given a few physics steps there, so that a
    // contact would be noticed before the next car's turn.
    for (SceneObject* v : s.world->findAllWithTag("Traffic")) {
        v->transform.setPosition(radar.transform.position());
        s.play({{{"frames", 3}, {"dt", 0.04}}});
    }
    // Exact comparison is right for a float here, since no sum at all may have been taken.
    EXPECT_EQ(DataGame::Dinheiro, money);
    EXPECT_FALSE(s.active("fineWarning"));
}

TEST(Map, SettingsAreSavedAndComeBackAtTheNextLaunch) {
    // The process id keeps test runs going on side by side from sharing a file, and one left by an
    // aborted run is removed before use.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("rodovia-settings-" + std::to_string(getpid()) + ".db"))
                                 .string();
    std::filesystem::remove(path);
    {
        // The inner scope ends the first session before the second opens the same file, so what
        // comes back was read from disk and not from a live object.
        GameSession s("world", path);
        s.play({frames(2)});
        auto& c = *s.object("settings").getComponent<Configuracoes>();
        c.DefinirVolumeGeral(0.25f);
        c.DefinirVolumeMusica(0.5f);
        c.AlternarUnidade();
        c.DefinirQualidade(0);
        c.DefinirTrafego(7);
        c.AlternarFPS();
        // A plain field with no setter call: the component has to notice the change by itself in
        // the frames below, hand it to the truck and save it.
        c.TeclaAcelerar = "up";
        s.play({frames(2), start(), frames(2)});
        EXPECT_EQ(s.object("truck").getComponent<SpeedOMeter>()->speedUnit, SpeedUnit::mph);
        // 80 km/h times 0.621371 is 49.7097 mph. The limit itself is converted, so it can be
        // compared with a speed in the same unit.
        EXPECT_NEAR(s.object("radar1").getComponent<Radar>()->VelocidadePermitida, 80 * 0.621371f,
                    0.01f);
        // Its signs read in mph too: 49, the most the radar lets through (49.7).
        EXPECT_TRUE(s.active("radar1SignAMph"));
        EXPECT_FALSE(s.active("radar1SignA"));
        EXPECT_EQ(s.object("truck").getComponent<VehicleController>()->throttleKey, "up");
        EXPECT_TRUE(s.active("fps"));
        s.world->shutdown();
    }
    GameSession s("world", path);
    s.play({frames(2)});
    const auto& c = *s.object("settings").getComponent<Configuracoes>();
    // 0.25 and 0.5 have exact binary forms, so they must come back through the file without any
    // rounding.
    EXPECT_EQ(c.VolumeGeral, 0.25f);
    EXPECT_EQ(c.VolumeMusica, 0.5f);
    EXPECT_EQ(c.Unidade, SpeedUnit::mph);
    EXPECT_EQ(c.Qualidade, 0);
    EXPECT_EQ(c.Trafego, 7);
    EXPECT_TRUE(c.MostrarFPS);
    EXPECT_EQ(c.TeclaAcelerar, "up");
    EXPECT_EQ(s.dump()["prefs"]["Config.Trafego"], 7);
    std::filesystem::remove(path);
}

TEST(Map, PauseStopsGameTimeAndShowsThePanelUntilResumed) {
    GameSession s("world");
    s.play({frames(2), start(), frames(2), {{"click", "pauseButton"}}, frames(1)});
    EXPECT_EQ(s.world->time().timeScale, 0);
    EXPECT_TRUE(s.active("pausePanel"));
    // Time and fuel are noted once the pause has taken hold; any later and a running clock could
    // go unseen, any earlier and the last moving frame would count.
    const double t = s.world->time().time;
    const float fuel = s.object("fuel").getComponent<Gasolina>()->GasolinaTruck;
    // Frames go on while game time stands still, which is also why the resume button can still be
    // clicked.
    s.play({frames(30)});
    EXPECT_EQ(s.world->time().time, t);
    EXPECT_EQ(s.object("fuel").getComponent<Gasolina>()->GasolinaTruck, fuel);
    s.play({{{"click", "resume"}}, frames(2)});
    EXPECT_EQ(s.world->time().timeScale, 1);
    EXPECT_FALSE(s.active("pausePanel"));
    EXPECT_GT(s.world->time().time, t);
}

}  // namespace
}  // namespace rodovia::testing

namespace rodovia::testing {
namespace {

// The truck on the lane that pays, about 22 m before toll 1's barrier, heading for it.
void approachToll(GameSession& s) {
    SceneObject& gate = s.object("toll1Gate");
    const GPS& gps = *s.object("gps").getComponent<GPS>();
    const Vector3 forward = gate.transform.forward(), right = gate.transform.right();
    // The lane is looked up, not computed: the aim is 22 before the gate, 3.5 to the right and 3
    // below its centre, and the nearest road point to that is taken.
    const int n = gps.FindNearestPoint(gate.transform.position() - forward * 22 + right * 3.5f +
                                       Vector3{0, -3, 0});
    const Vector3 at = gps.search().posicao(n) + Vector3{0, 1.3f, 0};
    // The first way on from that point gives the heading, so the truck follows the lane even where
    // it is not parallel to the gate. The point must have a successor.
    const Vector3 next =
        gps.search().posicao(gps.search().pontos()[static_cast<size_t>(n)].Destinos[0]);
    const float yaw = std::atan2(next.x - at.x, next.z - at.z) * 57.29578f;
    // Moving the truck does not stop it, so its velocity is cleared too: the second approach would
    // otherwise start with the speed of the first. The key is held for 10 s and released at the
    // end, or it would stay down in later steps.
    s.play({{{"move", "truck"}, {"position", {at.x, at.y, at.z}}, {"rotation", {0, yaw, 0}}},
            {{"set", "truck"},
             {"component", "RigidBody"},
             {"field", "velocity"},
             {"value", {0, 0, 0}}},
            {{"hold", "w"}},
            {{"frames", 250}, {"dt", 0.04}},
            {{"hold", "w"}, {"held", false}}});
}

// How far the truck got past the barrier's line (negative: before it).
float pastTheBarrier(GameSession& s) {
    SceneObject& gate = s.object("toll1Gate");
    const Vector3 d = s.object("truck").transform.position() - gate.transform.position();
    // Projected on the gate's forward direction, so sideways offset and height drop out: a truck
    // 22 m short of the line gives -22 in whichever lane it stands.
    return dot(d, gate.transform.forward());
}

TEST(Map, AClosedBarrierStopsATruckThatHasNotPaid) {
    GameSession s("world");
    // No traffic: the truck is put on the lane twice, where a car coming up could stand.
    s.object("settings").getComponent<Configuracoes>()->DefinirTrafego(0);
    s.play({frames(2), start(), frames(5)});
    approachToll(s);
    EXPECT_LT(pastTheBarrier(s), 0) << "held at the arm";
    EXPECT_FALSE(s.object("toll1Gate").getComponent<TriggerCancela>()->AbreCancela);

    // Payment is made by calling the toll directly. The approach is then repeated from the same
    // place, so the payment is what differs between the two runs.
    s.object("toll1").getComponent<Pedagio>()->CobrarPedagio();
    approachToll(s);
    EXPECT_GT(pastTheBarrier(s), 20) << "paid: the arm rose and let it through";
    EXPECT_EQ(s.dump()["errors"], json::array());
}

TEST(Map, ThePaidBarrierRisesAboveTheRoad) {
    GameSession s("world");
    s.play({frames(2), start(), frames(2)});
    // The height has to be read before the arm is told to open, as the test measures the rise and
    // not a fixed position.
    const float closed = s.object("toll1ArmBar").transform.position().y;
    // Sets the flag the barrier acts on, leaving payment out of it, and allows 4 s for the
    // movement.
    s.object("toll1Gate").getComponent<TriggerCancela>()->AbreCancela = true;
    s.play({{{"frames", 100}, {"dt", 0.04}}});
    EXPECT_GT(s.object("toll1ArmBar").transform.position().y, closed + 3);
}

}  // namespace
}  // namespace rodovia::testing

namespace rodovia::testing {
namespace {

TEST(Map, TheVolumeSettingsAreTheMixesAndTheSettingsPanelsToo) {
    GameSession s("world");
    s.play({frames(2), start(), frames(2)});
    // The mixer is read through the scene system, so these checks see what is really played and
    // not what the settings component believes.
    AudioSystem& audio = s.world->system<AudioSceneSystem>()->audio();
    auto& c = *s.object("settings").getComponent<Configuracoes>();
    c.DefinirVolumeGeral(0.5f);
    c.DefinirVolumeMusica(0.25f);
    s.play({frames(2)});
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio.groupVolume(SoundGroup::Music), 0.25f);
    // A source's own volume stays what the scene set: the settings apply once, in the mix.
    EXPECT_FLOAT_EQ(s.object("speakerBox").getComponent<AudioSource>()->volume(), 0.3f);
    // What the settings panel writes is what the component shows and keeps.
    s.world->prefs().setFloat(kMasterVolumeKey, 0.75f);
    applyAudioSettings(*s.world);
    s.play({frames(2)});
    EXPECT_FLOAT_EQ(c.VolumeGeral, 0.75f);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.75f);
}

}  // namespace
}  // namespace rodovia::testing

namespace rodovia::testing {
namespace {

TEST(Map, TheLocaleSettingChangesHowMoneyReadsAtOnce) {
    GameSession s("world");
    // Set before the first frame, so the label's first text already shows this amount in the
    // default locale.
    DataGame::Dinheiro = 1234;
    s.play({frames(2)});
    EXPECT_EQ(s.object("wallet").getComponent<TextLabel>()->text, "$1,234");
    s.object("settings").getComponent<Configuracoes>()->DefinirIdioma(1);  // pt_BR
    s.play({frames(2)});
    // Looks for the currency sign alone, leaving separators and spacing to the locale data.
    EXPECT_NE(s.object("wallet").getComponent<TextLabel>()->text.find("R$"), std::string::npos)
        << s.object("wallet").getComponent<TextLabel>()->text;
}

}  // namespace
}  // namespace rodovia::testing

namespace rodovia::testing {
namespace {

// Puts a traffic car on road point n, heading for the next point of its lane.
void placeOnLane(GameSession& s, SceneObject& car, int n) {
    const GPS& gps = *s.object("gps").getComponent<GPS>();
    const Vector3 at = gps.search().posicao(n);
    // Follows the first way on, so n must have at least one.
    const int next = gps.search().pontos()[static_cast<size_t>(n)].Destinos[0];
    const Vector3 to = gps.search().posicao(next);
    car.transform.setPosition(at + Vector3{0, 1.2f, 0});
    // The height difference is left out of the direction: the car is set down level even where the
    // lane climbs.
    car.transform.setRotation(Quaternion::lookRotation(Vector3{to.x - at.x, 0, to.z - at.z}));
    car.getComponent<RigidBody>()->setVelocity({});
    auto& driver = *car.getComponent<Trafego>();
    // The driver must be told of the move. With its old target it would steer back towards the
    // road point it was heading for before.
    driver.Anterior = n;
    driver.Alvo = next;
}

TEST(Map, TrafficBrakesForTheCarAheadInsteadOfRunningIntoIt) {
    GameSession s("world");
    // Asked for before the first frame, so that just the two cars of this test exist and no third
    // can get between them.
    s.object("settings").getComponent<Configuracoes>()->DefinirTrafego(2);
    s.play({frames(2), start(), {{"frames", 10}, {"dt", 0.04}}});
    auto fleet = s.world->findAllWithTag("Traffic");
    ASSERT_EQ(fleet.size(), 2u);
    SceneObject &ahead = *fleet[0], &behind = *fleet[1];
    // Two points of the same highway lane, 60 m apart: the car ahead stands still.
    const GPS& gps = *s.object("gps").getComponent<GPS>();
    // The radar serves as a landmark on a highway. The search starts 3 below it, nearer to the
    // road's height.
    int from = gps.FindNearestPoint(s.object("radar3").transform.position() + Vector3{0, -3, 0});
    int to = from;
    // Ten hops for 60 m, so the points lie about 6 m apart. Taking the first way on at every hop
    // keeps to one lane as long as it does not branch.
    for (int i = 0; i < 10; ++i) to = gps.search().pontos()[static_cast<size_t>(to)].Destinos[0];
    placeOnLane(s, behind, from);
    placeOnLane(s, ahead, to);
    // The player stands 60 m further on, out of their way (traffic lives near the player).
    int past = to;
    for (int i = 0; i < 10; ++i)
        past = gps.search().pontos()[static_cast<size_t>(past)].Destinos[0];
    const Vector3 stand = gps.search().posicao(past) + Vector3{0, 1.3f, 0};
    s.play({{{"move", "truck"}, {"position", {stand.x, stand.y, stand.z}}}});
    // The driver is switched off before the command is given; left on, it could replace the
    // command in the next frame and drive away.
    ahead.getComponent<Trafego>()->enabled = false;
    ahead.getComponent<VehicleController>()->setCommand(DriveCommand{0, 0, 0, true});
    s.play({{{"frames", 400}, {"dt", 0.04}}});
    const float gap = distance(ahead.transform.position(), behind.transform.position());
    // The gap is taken between the cars' positions and not between bumpers, so the lower bound of
    // 7 has to cover the bodies as well. The upper one rules out a car that never came near.
    EXPECT_LT(gap, 25) << "it came up behind";
    EXPECT_GT(gap, 7) << "and stopped short of the car ahead";
    EXPECT_LT(behind.getComponent<RigidBody>()->velocity().magnitude(), 0.5f);
}

TEST(Map, TrafficGivesWayAtAJunctionToThePlayerInsideIt) {
    GameSession s("world");
    s.object("settings").getComponent<Configuracoes>()->DefinirTrafego(1);
    s.play({frames(2), start(), {{"frames", 10}, {"dt", 0.04}}});
    auto fleet = s.world->findAllWithTag("Traffic");
    ASSERT_EQ(fleet.size(), 1u);
    SceneObject& car = *fleet[0];
    // The lane that enters the crossing at (40, 40) in town 1, and a point 30 m before it.
    const RouteSearch& graph = s.object("gps").getComponent<GPS>()->search();
    const auto& points = graph.pontos();
    // A point with more than one way on is where a junction begins; inside a lane there is a
    // single successor.
    auto branches = [&](int n) { return points[static_cast<size_t>(n)].Destinos.size() > 1; };
    const Vector3 crossing{40, 0, 40};
    int last = -1;
    // Finds the last plain point before the crossing: one way on, leading to a branching point
    // within 15 m of its middle. Several lanes may qualify, and the first found is used.
    for (int n = 0; n < graph.size() && last < 0; ++n) {
        const auto& p = points[static_cast<size_t>(n)];
        if (!branches(n) && p.Destinos.size() == 1 && branches(p.Destinos[0]) &&
            distance(graph.posicao(p.Destinos[0]), crossing) < 15)
            last = n;
    }
    ASSERT_GE(last, 0);
    const int entry = points[static_cast<size_t>(last)].Destinos[0];
    int from = last;
    // The graph stores only ways forward, so going back means scanning for a point that lists the
    // current one. Five steps of about 6 m make the 30 m of approach.
    for (int step = 0; step < 5; ++step) {
        for (int n = 0; n < graph.size(); ++n) {
            const auto& d = points[static_cast<size_t>(n)].Destinos;
            if (std::find(d.begin(), d.end(), from) != d.end()) {
                from = n;
                break;
            }
        }
    }
    // The truck is in the crossing before the car is put on its lane, so the car finds it occupied
    // from its first frame on.
    const Vector3 stand = crossing + Vector3{0, 1.3f, 0};
    s.play({{{"move", "truck"}, {"position", {stand.x, stand.y, stand.z}}}});
    placeOnLane(s, car, from);
    // From here on `start` is the car's position and hides the helper of the same name.
    const Vector3 start = car.transform.position();
    s.play({{{"frames", 200}, {"dt", 0.04}}});
    EXPECT_LT(car.getComponent<RigidBody>()->velocity().magnitude(), 0.5f) << "it waits";
    // Three checks together describe giving way: the car stands still, has not entered, and did
    // drive up. Without the last, a car that never moved would pass.
    EXPECT_GT(distance(car.transform.position(), graph.posicao(entry)), 3) << "short of it";
    EXPECT_GT(distance(car.transform.position(), start), 10) << "having driven up to it";

    // The crossing clear, it drives on through.
    const Vector3 away = crossing + Vector3{0, 1.3f, -60};
    s.play({{{"move", "truck"}, {"position", {away.x, away.y, away.z}}},
            {{"frames", 150}, {"dt", 0.04}}});
    // More than the whole approach of about 30 m, so the car must have passed the place where it
    // waited.
    EXPECT_GT(distance(car.transform.position(), start), 40) << "it went on";
}

}  // namespace
}  // namespace rodovia::testing

namespace rodovia::testing {
namespace {

TEST(Map, ThePauseMenuChangesTheSettingsWhileTimeStandsStill) {
    GameSession s("world");
    s.play({frames(2)});
    auto& c = *s.object("settings").getComponent<Configuracoes>();
    // Paused straight from the garage: the menu must work without a truck having been started.
    c.Pausar();
    s.play({frames(1)});
    // A drag on the music slider: it shows the setting again the next frame.
    s.object("musicVolume").getComponent<Slider>()->setValue(0);
    // Each click is a step of its own, and the frames after them let the component take the values
    // over and the buttons refresh their marks, with game time at 0 throughout.
    json d = s.play({{{"click", "unitMph"}},
                     {{"click", "locale2"}},
                     {{"click", "quality0"}},
                     {{"click", "traffic50"}},
                     frames(2)});
    EXPECT_EQ(s.world->time().timeScale, 0);
    // The current choice of each setting is marked, and only it.
    const std::pair<const char*, bool> marks[] = {
        {"unitMph", true},   {"unitKmh", false},   {"locale2", true},
        {"locale0", false},  {"quality0", true},   {"quality2", false},
        {"traffic50", true}, {"traffic20", false}, {"pauseFps", false}};
    for (const auto& [id, marked] : marks)
        EXPECT_EQ(s.object(id).getComponent<Button>()->selected, marked) << id;
    // The untouched slider still shows full volume, so the drag on the music slider has not
    // reached its neighbour.
    EXPECT_EQ(s.object("masterVolume").getComponent<Slider>()->value(), 1);
    EXPECT_EQ(c.Unidade, SpeedUnit::mph);
    EXPECT_EQ(c.Idioma, 2);
    EXPECT_EQ(c.Qualidade, 0);
    EXPECT_EQ(c.Trafego, 50);
    EXPECT_EQ(c.VolumeMusica, 0);
    // The choice is in the prefs before the game is resumed, so it does not depend on leaving the
    // menu.
    EXPECT_EQ(d["prefs"]["Config.Trafego"], 50);
    s.play({{{"click", "resume"}}, frames(1)});
    EXPECT_EQ(s.world->time().timeScale, 1);
}

}  // namespace
}  // namespace rodovia::testing

// Real bodies entering real volumes: the truck is teleported and the panel opens; traffic,
// on a layer kept out of trigger volumes, sets nothing off.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/rigid_body.h"
#include "tests/game/game_session.h"

namespace rodovia::testing {
namespace {

// Each test loads a scene into its own GameSession, plays scripted steps mixed with runs of
// frames, then reads the truck, the panel or the returned JSON state. Bodies are only placed or
// given a velocity, so any trigger has to come from the simulation during the frames that follow.
// The last test plays the driving scene instead and clicks its buttons.
const std::string kScene = std::string(RODOVIA_TEST_DATA_DIR) + "/world_physics.json";

// x alone tells the places apart: near 0 at the start, 500 after the teleport, 400 at the second
// town.
float truckX(GameSession& s) { return s.object("truck").transform.position().x; }

TEST(WorldPhysics, TrafficInsideATeleportNeverMovesThePlayer) {
    GameSession s(kScene);
    json d = s.play({frames(30)});
    EXPECT_NEAR(truckX(s), 0, 0.1);
    EXPECT_EQ(d["errors"], json::array());
}

TEST(WorldPhysics, DrivingIntoTheVolumeSendsTheTruckKeepingItsSpeed) {
    GameSession s(kScene);
    // The velocity is set after the move and before the 30 frames, so the truck starts at z = 36
    // already heading along +z.
    s.play({frames(5),
            {{"move", "truck"}, {"position", {0, 0.6, 36}}},
            {{"set", "truck"},
             {"component", "RigidBody"},
             {"field", "velocity"},
             {"value", {0, 0, 10}}},
            frames(30)});
    EXPECT_NEAR(truckX(s), 500, 0.5);
    EXPECT_GT(s.object("truck").getComponent<RigidBody>()->velocity().z, 5)
        << "only the position changes";
}

TEST(WorldPhysics, ThePanelOpensWhileThePlayerIsInside) {
    GameSession s(kScene);
    s.play({frames(5), {{"move", "truck"}, {"position", {0, 0.6, -40}}}, frames(5)});
    EXPECT_TRUE(s.active("panel"));
    s.play({{{"move", "truck"}, {"position", {0, 0.6, 0}}}, frames(5)});
    EXPECT_FALSE(s.active("panel"));
}

TEST(DrivingScene, TheCabControlsTownButtonsAndSpeakerWork) {
    GameSession s("driving");
    json d = s.play({frames(10)});
    EXPECT_EQ(d["errors"], json::array());
    // The town buttons.
    s.play({{{"click", "city2Button"}}, frames(2)});
    EXPECT_NEAR(truckX(s), 400, 1);
    s.play({{{"click", "city1Button"}}, frames(2)});
    EXPECT_NEAR(truckX(s), 0, 1);
    // The music reaches the cone.
    d = s.play({frames(20)});
    // This is a reference into d, so it must be read before d is assigned again below.
    auto& speaker = d["objects"]["speakerBox"]["components"]["AudioSourceGetSpectrumDataExample"];
    EXPECT_GT(speaker["vol"].get<float>(), 0);
    EXPECT_GT(speaker["freq"].get<float>(), 0);
    // The muffler and the "Porta" button.
    d = s.play({{{"click", "mufflerButton"}}, frames(1)});
    EXPECT_FLOAT_EQ(d["objects"]["exhaust"]["components"]["AudioSource"]["volume"].get<float>(), 1);
    d = s.play({{{"click", "portaButton"}}, frames(1)});
    EXPECT_EQ(d["objects"]["trunk"]["components"]["PortaMala"]["isOpened"], true);
    EXPECT_EQ(d["errors"], json::array());
}

}  // namespace
}  // namespace rodovia::testing

#pragma once
// The navigation scene as a driver meets it: where things are, what the GPS and its route line
// show in the dump, and steps that move the truck.
#include <cmath>
#include <vector>

#include "engine/math/vector3.h"
#include "tests/game/game_session.h"

namespace rodovia::navigation_test {

using testing::frames;
using testing::GameSession;
using testing::json;

// ExemploGPS asks for two seconds of game time from the first frame's start hook: at 60 frames
// a second the GPS goes on in frame 121.
constexpr int kSwitchOnFrame = 121;
// The route from the truck's garage corner to the second town, as the scene's roads give it.
inline const std::vector<int> kFirstRoute = {0, 1, 2, 3, 7, 16, 17, 18, 19, 20, 21};
inline constexpr Vector3 kStart{2, 0, -3};
inline constexpr Vector3 kDestination{422, 0, 98};
inline constexpr Vector3 kDeadEnd{-40, 0, 120};  // a one-way lane with no way out

inline const json& gps(const json& d) { return d["objects"]["gps"]["components"]["GPS"]; }
inline const json& line(const json& d) {
    return d["objects"]["#LinhaGPS"]["components"]["LineRenderer"];
}
inline json vec(Vector3 v) { return json::array({v.x, v.y, v.z}); }
inline Vector3 vec(const json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

inline json move(const char* id, Vector3 position, float yaw = 90) {
    return {{"move", id}, {"position", vec(position)}, {"rotation", {0, yaw, 0}}};
}
inline json moveTruck(Vector3 position, float yaw = 90) { return move("player", position, yaw); }

// Positions of route nodes, from the graph the GPS stores.
inline json nodePositions(const json& d, const json& nodes) {
    json out = json::array();
    for (const auto& n : nodes) out.push_back(gps(d)["points"][n.get<size_t>()]["position"]);
    return out;
}

// What the line shows on an ordinary frame: the player's icon, then every remaining route node.
inline json iconThenRoute(const json& d) {
    json out = json::array({d["objects"]["playerIcon"]["position"]});
    for (const auto& p : nodePositions(d, gps(d)["rota"])) out.push_back(p);
    return out;
}

inline void expectNear(const json& got, Vector3 want, const std::string& what) {
    Vector3 g = vec(got);
    EXPECT_NEAR(g.x, want.x, 1e-3) << what;
    EXPECT_NEAR(g.y, want.y, 1e-3) << what;
    EXPECT_NEAR(g.z, want.z, 1e-3) << what;
}

// A session whose GPS has just gone on with the first route.
inline json switchOn(GameSession& s) {
    json d = s.play({frames(kSwitchOnFrame)});
    EXPECT_TRUE(gps(d)["gpsAtivado"]);
    EXPECT_EQ(gps(d)["rota"], json(kFirstRoute));
    return d;
}

}  // namespace rodovia::navigation_test

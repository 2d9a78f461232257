#pragma once
// A game session for the camera tests: the input configuration loaded as in the game, and
// short ways to read poses and build steps.
#include <cmath>
#include <string>

#include "engine/input/input_module.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/camera.h"
#include "tests/game/game_session.h"

namespace rodovia::testing {

inline std::string fixture(const char* name) {
    return std::string(RODOVIA_TEST_DATA_DIR) + "/" + name;
}

struct CameraSession : GameSession {
    explicit CameraSession(const std::string& scene) : GameSession(scene) { installInput(*world); }
    Transform& at(const std::string& id) { return object(id).transform; }
    float yaw(const std::string& id) { return at(id).eulerAngles().y; }
    float fov(const std::string& id) { return object(id).getComponent<Camera>()->fieldOfView; }
};

inline json move(const char* id, Vector3 p, Vector3 e) {
    return {{"move", id}, {"position", {p.x, p.y, p.z}}, {"rotation", {e.x, e.y, e.z}}};
}
inline json turn(const char* id, Vector3 e) {
    return {{"move", id}, {"rotation", {e.x, e.y, e.z}}};
}
inline json set(const char* id, const char* component, const char* field, json value) {
    return {{"set", id}, {"component", component}, {"field", field}, {"value", std::move(value)}};
}
inline json step(int n, double dt) { return {{"frames", n}, {"dt", dt}}; }

inline Vector3 flat(Vector3 v) { return {v.x, 0, v.z}; }
// Signed shortest difference b - a of two headings, degrees.
inline float headingDelta(float a, float b) { return std::remainder(b - a, 360.0f); }

}  // namespace rodovia::testing

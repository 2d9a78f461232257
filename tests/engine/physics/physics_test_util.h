/*
 * Builds ready-made body descriptions and advances a PhysicsWorld by fixed steps. Tests adjust a
 * description as needed, pass it to make() and then call steps().
 */
#pragma once
// Small scene builders shared by the physics tests.
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"

namespace rodovia::test {

constexpr float kStep = 0.02f;

inline BodyId make(PhysicsWorld& world, BodyDesc desc) {
    // On refusal the test is marked failed but continues with the id from the result.
    auto result = world.createBody(desc);
    EXPECT_TRUE(result) << result.error;
    return result.id;
}

inline BodyDesc ground(float topY = 0) {
    BodyDesc d;
    d.kind = BodyKind::Static;
    d.colliders = {Collider::box({20, 0.5f, 20})};
    // The box is 1 m thick, so lowering its centre by 0.5 puts the upper face at topY.
    d.position = {0, topY - 0.5f, 0};
    return d;
}

inline BodyDesc dynamicBox(Vector3 position, Vector3 half = {0.5f, 0.5f, 0.5f}) {
    BodyDesc d;
    d.kind = BodyKind::Dynamic;
    d.mass = 1;
    d.colliders = {Collider::box(half)};
    d.position = position;
    return d;
}

inline BodyDesc triggerBox(Vector3 position, Vector3 half = {1, 1, 1}) {
    BodyDesc d;
    d.trigger = true;
    d.colliders = {Collider::box(half)};
    d.position = position;
    return d;
}

inline void steps(PhysicsWorld& world, int n) {
    for (int i = 0; i < n; ++i) world.step(kStep);
}

}  // namespace rodovia::test

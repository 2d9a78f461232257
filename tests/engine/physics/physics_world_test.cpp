/*
 * Tests the physics world directly, without scene objects: motion, kinematic moves, poses,
 * handles, validation and layers. Bodies are created from descriptions and afterwards reached only
 * through BodyId handles. Getters give an optional value that is empty for a stale handle, and
 * setters return false when they refuse a value or a body. Changes take physical effect only when
 * the world is stepped, so the tests set state, step a known time and compare with hand-worked
 * results.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_util.h"

namespace rodovia {
namespace {

using namespace test;

TEST(PhysicsBodies, FallingSphereLandsOnStaticBoxAndSettles) {
    PhysicsWorld world;
    make(world, ground(0));
    BodyDesc ball = dynamicBox({0, 5, 0});
    ball.colliders = {Collider::sphere(0.5f)};
    BodyId id = make(world, ball);

    steps(world, 10);
    // Ten steps are 0.2 s, which gives about -1.96 m/s under the default gravity.
    EXPECT_LT(world.linearVelocity(id)->y, -1.0f) << "falls under gravity";
    steps(world, 240);
    Vector3 p = *world.position(id);
    // A sphere of radius 0.5 on ground whose top is at 0 rests with its centre at 0.5.
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(world.linearVelocity(id)->magnitude(), 0.0f, 0.05f);
}

TEST(PhysicsBodies, GravityIsOneStepOfDtPerStep) {
    PhysicsWorld world;
    EXPECT_EQ(world.gravity(), Vector3(0, -9.81f, 0));
    ASSERT_TRUE(world.setGravity({0, -20, 0}));
    EXPECT_FALSE(world.setGravity({0, INFINITY, 0}));
    // The refused infinite value left the previous gravity in place.
    EXPECT_EQ(world.gravity(), Vector3(0, -20, 0));
    EXPECT_FALSE(world.step(0));
    EXPECT_FALSE(world.step(NAN));
    // High up and with no ground in the world, so nothing stops the fall during the measured
    // second.
    BodyId id = make(world, dynamicBox({0, 100, 0}));
    steps(world, 50);
    // 50 steps of 0.02 s at 20 m/s² add up to 20 m/s.
    EXPECT_NEAR(world.linearVelocity(id)->y, -20.0f, 1e-3f);
}

TEST(PhysicsBodies, GravityChangeReachesSleepingAndDisabledBodies) {
    PhysicsWorld world;
    make(world, ground(0));
    BodyId resting = make(world, dynamicBox({0, 0.5f, 0}));
    BodyId parked = make(world, dynamicBox({5, 0.5f, 0}));
    ASSERT_TRUE(world.setEnabled(parked, false));
    steps(world, 200);  // long enough to fall asleep
    // By now one body is resting, possibly asleep, and the other is disabled. Neither is being
    // moved by the simulation, so the new gravity has to reach them separately from normal
    // stepping.
    world.setGravity({0, 5, 0});
    ASSERT_TRUE(world.setEnabled(parked, true));
    // Half a second at 5 m/s² lifts a body by about 0.63 m, from 0.5 to just above the 1.0 checked
    // below.
    steps(world, 25);
    EXPECT_GT(world.position(resting)->y, 1.0f);
    EXPECT_GT(world.position(parked)->y, 1.0f);
}

TEST(PhysicsBodies, VelocityIsSetReadBackAndMovesTheBody) {
    PhysicsWorld world;
    world.setGravity({0, 0, 0});
    BodyId id = make(world, dynamicBox({1, 2, 3}));
    ASSERT_TRUE(world.setLinearVelocity(id, {3, 0, -4}));
    ASSERT_TRUE(world.setAngularVelocity(id, {0, 1.5f, 0}));
    // The velocities can be read back at once, before a step has used them.
    EXPECT_EQ(*world.linearVelocity(id), Vector3(3, 0, -4));
    EXPECT_EQ(*world.angularVelocity(id), Vector3(0, 1.5f, 0));

    steps(world, 50);
    Vector3 p = *world.position(id);
    // One second at (3, 0, -4) from (1, 2, 3) ends at x = 1 + 3 and z = 3 - 4.
    EXPECT_NEAR(p.x, 4.0f, 1e-3f);
    EXPECT_NEAR(p.z, -1.0f, 1e-3f);
    EXPECT_NEAR(world.linearVelocity(id)->x, 3.0f, 1e-4f);
    // 1.5 rad/s for 1 s about y, less the default angular damping of 0.05 per second.
    float yaw = world.rotation(id)->eulerAngles().y;
    // Damping takes about 5% off the spin by the end of the second, so the average is about 97.5%
    // of the start. The last factor turns radians into degrees, giving roughly 84.
    EXPECT_NEAR(yaw, 1.5f * 0.975f * 57.29578f, 1.0f);
}

TEST(PhysicsBodies, OnlyDynamicBodiesTakeVelocity) {
    PhysicsWorld world;
    BodyDesc kinematic = dynamicBox({0, 0, 0});
    kinematic.kind = BodyKind::Kinematic;
    // One static body, one kinematic body and one trigger; each refuses both velocities and still
    // reads zero.
    for (BodyDesc d : {ground(), kinematic, triggerBox({})}) {
        BodyId id = make(world, d);
        EXPECT_FALSE(world.setLinearVelocity(id, {1, 0, 0}));
        EXPECT_FALSE(world.setAngularVelocity(id, {1, 0, 0}));
        EXPECT_EQ(*world.linearVelocity(id), Vector3());
    }
    BodyId dynamic = make(world, dynamicBox({}));
    float nan = std::nanf("");
    EXPECT_FALSE(world.setLinearVelocity(dynamic, {nan, 0, 0}));
    EXPECT_FALSE(world.setPosition(dynamic, {0, nan, 0}));
    // A quaternion of all zeros has no length and describes no rotation.
    EXPECT_FALSE(world.setRotation(dynamic, {0, 0, 0, 0}));
}

TEST(PhysicsBodies, KinematicMoveGivesVelocityAndTeleportDoesNot) {
    PhysicsWorld world;
    BodyDesc d = dynamicBox({0, 0, 0});
    d.kind = BodyKind::Kinematic;
    BodyId id = make(world, d);

    // The move is carried out by the next step: 0.2 m in 0.02 s gives the 10 m/s checked below.
    ASSERT_TRUE(world.moveKinematic(id, {0.2f, 0, 0}, Quaternion::identity()));
    world.step(kStep);
    EXPECT_NEAR(world.linearVelocity(id)->x, 10.0f, 1e-3f);
    EXPECT_NEAR(world.position(id)->x, 0.2f, 1e-6f);

    // A jump of almost 50 m in one step would be an enormous speed if it were treated as a move;
    // the position changes and the velocity stays zero.
    ASSERT_TRUE(world.setPosition(id, {50, 0, 0}));
    world.step(kStep);
    EXPECT_NEAR(world.linearVelocity(id)->magnitude(), 0.0f, 1e-4f);
    EXPECT_EQ(*world.position(id), Vector3(50, 0, 0));

    BodyId dynamic = make(world, dynamicBox({}));
    EXPECT_FALSE(world.moveKinematic(dynamic, {}, Quaternion::identity()));
}

TEST(PhysicsBodies, KinematicPushesDynamic) {
    PhysicsWorld world;
    world.setGravity({0, 0, 0});
    BodyDesc pusher = dynamicBox({-1.2f, 0, 0});
    pusher.kind = BodyKind::Kinematic;
    BodyId k = make(world, pusher);
    BodyId box = make(world, dynamicBox({0, 0, 0}));
    for (int i = 1; i <= 50; ++i) {
        // The pusher advances 0.1 m a step, from -1.2 to 3.8. Both boxes are 1 m wide, so it
        // closes the 0.2 m gap within the first few steps and then carries the other one ahead of
        // it.
        world.moveKinematic(k, {-1.2f + 0.1f * static_cast<float>(i), 0, 0},
                            Quaternion::identity());
        world.step(kStep);
    }
    EXPECT_GT(world.position(box)->x, 3.0f);
}

TEST(PhysicsBodies, PoseIsSetAndReadBack) {
    PhysicsWorld world;
    world.setGravity({0, 0, 0});
    BodyId id = make(world, dynamicBox({}));
    Quaternion q = Quaternion::euler(0, 90, 0);
    ASSERT_TRUE(world.setPosition(id, {7, 8, 9}));
    ASSERT_TRUE(world.setRotation(id, q));
    EXPECT_EQ(*world.position(id), Vector3(7, 8, 9));
    Quaternion r = *world.rotation(id);
    EXPECT_NEAR(angle(r, q), 0.0f, 0.01f);
    // Same convention as the math module: a yaw of 90 turns forward into +x.
    Vector3 f = r * Vector3::forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
}

TEST(PhysicsBodies, ColliderOffsetMovesTheShapeNotTheOrigin) {
    PhysicsWorld world;
    make(world, ground(0));
    BodyDesc d = dynamicBox({0, 3, 0});
    d.colliders = {Collider::box({0.5f, 0.5f, 0.5f}, {0, -1, 0})};
    BodyId id = make(world, d);
    steps(world, 200);
    // The box rests on the ground with its origin one metre above the box's centre.
    EXPECT_NEAR(world.position(id)->y, 1.5f, 0.02f);
}

TEST(PhysicsBodies, StaleHandlesAreDetected) {
    PhysicsWorld world;
    BodyDesc d = dynamicBox({});
    d.userValue = 11;
    BodyId old = make(world, d);
    EXPECT_TRUE(world.isValid(old));
    EXPECT_EQ(world.bodyCount(), 1u);
    ASSERT_TRUE(world.destroyBody(old));
    EXPECT_FALSE(world.destroyBody(old));
    EXPECT_EQ(world.bodyCount(), 0u);

    // The new user value differs from the old one, so a stale handle resolved by its index alone
    // would show up.
    d.userValue = 22;
    BodyId fresh = make(world, d);
    EXPECT_EQ(fresh.index, old.index) << "the slot is reused";
    // The index is the same, so the generation is what tells the two handles apart.
    EXPECT_NE(fresh, old);

    // Three kinds of bad handle: one whose body was destroyed and its slot reused, a default one,
    // and one with an index that was never handed out.
    for (BodyId stale : {old, BodyId{}, BodyId{99, 1}}) {
        SCOPED_TRACE(testing::Message() << stale.index << "/" << stale.generation);
        EXPECT_FALSE(world.isValid(stale));
        EXPECT_FALSE(world.position(stale));
        EXPECT_FALSE(world.rotation(stale));
        EXPECT_FALSE(world.linearVelocity(stale));
        EXPECT_FALSE(world.angularVelocity(stale));
        EXPECT_FALSE(world.userValue(stale));
        EXPECT_FALSE(world.layer(stale));
        EXPECT_FALSE(world.kind(stale));
        EXPECT_FALSE(world.isTrigger(stale));
        EXPECT_FALSE(world.isEnabled(stale));
        EXPECT_FALSE(world.setPosition(stale, {}));
        EXPECT_FALSE(world.setRotation(stale, {}));
        EXPECT_FALSE(world.setLinearVelocity(stale, {}));
        EXPECT_FALSE(world.setAngularVelocity(stale, {}));
        EXPECT_FALSE(world.setUserValue(stale, 1));
        EXPECT_FALSE(world.setLayer(stale, 1));
        EXPECT_FALSE(world.setEnabled(stale, false));
        EXPECT_FALSE(world.destroyBody(stale));
        EXPECT_TRUE(world.overlapping(stale).empty());
    }
    // The setters and destroyBody called with the old handle did not touch the body now living in
    // its slot.
    EXPECT_EQ(world.userValue(fresh), 22u);
}

TEST(PhysicsBodies, BadDescriptionsAreRefusedNamingTheField) {
    struct Case {
        const char* expected;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*edit)(BodyDesc&);
    };
    // The index in a collider path counts from zero: the box from dynamicBox is number 0, so the
    // flat box appended to it is reported as colliders[1].
    const Case cases[] = {
        {"colliders: a body needs at least one collider", [](BodyDesc& d) { d.colliders = {}; }},
        {"colliders[1].halfExtents",
         [](BodyDesc& d) {
             d.colliders.push_back(Collider::box({1, 0, 1}));
         }},
        {"colliders[0].radius", [](BodyDesc& d) { d.colliders = {Collider::sphere(-1)}; }},
        {"colliders[0].offset", [](BodyDesc& d) { d.colliders[0].offset.y = INFINITY; }},
        {"colliders[0].rotation",
         [](BodyDesc& d) {
             d.colliders[0].rotation = {0, 0, 0, 0};
         }},
        {"mass", [](BodyDesc& d) { d.mass = 0; }},
        {"layer: must be 0..31, got 32", [](BodyDesc& d) { d.layer = 32; }},
        {"layer: must be 0..31, got -1", [](BodyDesc& d) { d.layer = -1; }},
        {"position", [](BodyDesc& d) { d.position.x = NAN; }},
        {"rotation",
         [](BodyDesc& d) {
             d.rotation = {0, 0, 0, 0};
         }},
        {"friction", [](BodyDesc& d) { d.friction = -1; }},
        {"restitution", [](BodyDesc& d) { d.restitution = 2; }},
        {"linearDamping", [](BodyDesc& d) { d.linearDamping = 1.5f; }},
        {"angularDamping", [](BodyDesc& d) { d.angularDamping = -0.1f; }},
    };
    PhysicsWorld world;
    for (const Case& c : cases) {
        // Starts from a valid description each time, so the edited field is the only reason for a
        // refusal.
        BodyDesc d = dynamicBox({});
        c.edit(d);
        auto result = world.createBody(d);
        EXPECT_FALSE(result) << c.expected;
        EXPECT_TRUE(result.id.isNull());
        EXPECT_EQ(result.error.rfind(c.expected, 0), 0u) << result.error;
    }
    // A refused description leaves no body behind.
    EXPECT_EQ(world.bodyCount(), 0u);

    BodyDesc staticBody = ground();
    staticBody.mass = 0;  // mass only matters to dynamic bodies
    EXPECT_TRUE(world.createBody(staticBody));
}

TEST(PhysicsBodies, LayersKeepCollisionsApart) {
    PhysicsWorld world;
    BodyDesc floor = ground(0);
    floor.layer = 1;
    make(world, floor);
    BodyDesc a = dynamicBox({0, 2, 0});
    a.layer = 9;
    BodyId ghostly = make(world, a);
    // make() took its own copy of the description, so editing it here changes only the second
    // body.
    a.position.x = 5;
    a.layer = 2;
    BodyId solid = make(world, a);

    LayerMatrix m;
    ASSERT_TRUE(m.setCollides(1, 9, false));
    // Set after the bodies were created, so the new matrix has to apply to existing bodies too.
    world.setLayerMatrix(m);
    steps(world, 60);
    // 60 steps are 1.2 s, in which free fall covers about 7 m; starting from 2, the body is well
    // below the ground.
    EXPECT_LT(world.position(ghostly)->y, -1.0f) << "falls through the ground";
    EXPECT_NEAR(world.position(solid)->y, 0.5f, 0.02f);

    // Moving the resting body to the excluded layer drops it through as well.
    ASSERT_TRUE(world.setLayer(solid, 9));
    EXPECT_EQ(world.layer(solid), 9);
    // A refused layer must leave layer 9 in force, or the body would not fall in the steps that
    // follow.
    EXPECT_FALSE(world.setLayer(solid, 32));
    steps(world, 60);
    EXPECT_LT(world.position(solid)->y, -1.0f);
}

}  // namespace
}  // namespace rodovia

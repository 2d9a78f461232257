/*
 * Steps small physics worlds and checks which enter and exit events a trigger volume reports. Each
 * test builds bodies through the shared helpers, changes something between steps (velocity,
 * position, layer, enabled state), then compares the world's events with ones built by enter() and
 * exit(). An overlap is expected to give one Enter when it begins and one Exit when it ends, with
 * nothing in between. Events describe the latest step alone, so tests read them after each step()
 * or let run() gather them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_test_util.h"

namespace rodovia {
namespace {

using namespace test;

struct Logged {
    int step;
    TriggerEvent event;
};

// Steps `n` times and keeps every event with the step (1-based) that produced it.
std::vector<Logged> run(PhysicsWorld& world, int n) {
    // The world keeps events for a single step, so they are copied out after every step. Stepping
    // comes first, which means events left from before the call never reach the log.
    std::vector<Logged> log;
    for (int i = 1; i <= n; ++i) {
        world.step(kStep);
        for (const TriggerEvent& e : world.triggerEvents()) log.push_back({i, e});
    }
    return log;
}

// The trigger comes first and the other body second. The user values default to 0, matching bodies
// whose descriptions leave userValue alone.
TriggerEvent enter(BodyId t, BodyId o, uint64_t tu = 0, uint64_t ou = 0) {
    return {t, o, TriggerPhase::Enter, tu, ou};
}
TriggerEvent exit(BodyId t, BodyId o, uint64_t tu = 0, uint64_t ou = 0) {
    return {t, o, TriggerPhase::Exit, tu, ou};
}

// A body crossing a trigger along x at 10 m/s from x = -5: both shapes reach 1.5 m from their
// centres along x, so they overlap for x in (-1.5, 1.5): steps 18..32 (x = -1.4 .. 1.4).
TEST(Triggers, BodyDrivenThroughByVelocityEntersOnceAndExitsOnce) {
    struct Case {
        const char* name;
        Collider mover;
        Collider volume;
        Vector3 moverOrigin;  // the collider's offset puts the shape back on the x axis
    };
    // Every pair has the same reach along x, 0.5 + 1 = 1.5, so one set of expected steps serves
    // all shapes. The last case puts the body at y = 10 and its box 10 lower: a test on body
    // positions instead of shape positions would see no overlap.
    const Case cases[] = {
        {"box through box", Collider::box({0.5f, 0.5f, 0.5f}), Collider::box({1, 1, 1}), {}},
        {"sphere through box", Collider::sphere(0.5f), Collider::box({1, 1, 1}), {}},
        {"box through sphere", Collider::box({0.5f, 0.2f, 0.2f}), Collider::sphere(1), {}},
        {"sphere through sphere", Collider::sphere(0.5f), Collider::sphere(1), {}},
        {"offset box through box",
         Collider::box({0.5f, 0.5f, 0.5f}, {0, -10, 0}),
         Collider::box({1, 1, 1}),
         {0, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps ids, events and step counts from carrying over.
        PhysicsWorld world;
        world.setGravity({0, 0, 0});
        BodyDesc t = triggerBox({});
        t.colliders = {c.volume};
        t.userValue = 100;
        BodyId trigger = make(world, t);
        BodyDesc m = dynamicBox(Vector3{-5, 0, 0} + c.moverOrigin);
        m.colliders = {c.mover};
        m.userValue = 7;
        BodyId mover = make(world, m);
        ASSERT_TRUE(world.setLinearVelocity(mover, {10, 0, 0}));

        // The mover advances 0.2 m a step. Step 17 leaves it at x = -1.6, still outside, and step
        // 18 at -1.4; step 32 gives 1.4 and step 33 gives 1.6, where the Exit is due. After 60
        // steps it stands at -5 + 12 = 7, the position it reaches only if the trigger never slowed
        // it.
        auto log = run(world, 60);
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0].step, 18);
        EXPECT_EQ(log[0].event, enter(trigger, mover, 100, 7));
        EXPECT_EQ(log[1].step, 33);
        EXPECT_EQ(log[1].event, exit(trigger, mover, 100, 7));
        EXPECT_NEAR(world.position(mover)->x, 7.0f, 1e-3f) << "a trigger does not push";
    }
}

TEST(Triggers, BodyRestingInsideDoesNotFlicker) {
    PhysicsWorld world;
    make(world, ground(0));
    BodyId trigger = make(world, triggerBox({0, 0.5f, 0}, {2, 1, 2}));
    BodyId box = make(world, dynamicBox({0, 3, 0}));
    // Four seconds: the box lands, settles and falls asleep inside the volume.
    auto log = run(world, 200);
    // A single event over 200 steps means that neither contact jitter while settling nor falling
    // asleep ended the overlap. The overlapping() query must still list the box long after its
    // Enter event has gone.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].event, enter(trigger, box));
    EXPECT_EQ(world.overlapping(trigger), std::vector<BodyId>{box});
}

// The two triggers sit 1 m apart and overlap each other as well as the ground, yet neither the
// events nor the overlap query may mention any of it.
TEST(Triggers, StaticBodiesAndOtherTriggersAreNotReported) {
    PhysicsWorld world;
    make(world, ground(0));
    BodyId a = make(world, triggerBox({0, 0, 0}, {2, 1, 2}));
    make(world, triggerBox({1, 0, 0}, {2, 1, 2}));
    EXPECT_TRUE(run(world, 5).empty());
    EXPECT_TRUE(world.overlapping(a).empty());
}

TEST(Triggers, ExcludedLayerNeverTriggers) {
    PhysicsWorld world;
    world.setGravity({0, 0, 0});
    // Parsing gives either a matrix or an error text, so the result is asserted before the matrix
    // is dereferenced.
    auto loaded = LayerMatrix::parse(R"({"ignore": [[9, 10]]})", "test");
    ASSERT_TRUE(loaded) << loaded.error;
    world.setLayerMatrix(*loaded.matrix);

    BodyDesc t = triggerBox({});
    t.layer = 10;
    BodyId trigger = make(world, t);
    BodyDesc d = dynamicBox({-5, 0, 0});
    d.layer = 9;
    BodyId traffic = make(world, d);
    // The same description is reused with another layer and a shift in z. Both bodies cross the
    // volume at the same speed, so the layer pair 9 and 10 is what silences the first one; without
    // the filter the log would hold four events.
    d.layer = 0;
    d.position.z = 0.5f;
    BodyId player = make(world, d);
    for (BodyId id : {traffic, player}) ASSERT_TRUE(world.setLinearVelocity(id, {10, 0, 0}));

    auto log = run(world, 60);
    ASSERT_EQ(log.size(), 2u) << "only the body on an allowed layer is reported";
    EXPECT_EQ(log[0].event, enter(trigger, player));
    EXPECT_EQ(log[1].event, exit(trigger, player));
}

// Nothing moves here: the body sits inside the trigger from the start, and only the filter
// changes. Each run lasts three steps but must give one event, so a change of filter is reported
// once and not on every step.
TEST(Triggers, MatrixOrLayerChangeEndsOverlapWithExit) {
    PhysicsWorld world;
    world.setGravity({0, 0, 0});
    BodyId trigger = make(world, triggerBox({}));
    BodyDesc d = dynamicBox({});
    d.layer = 3;
    BodyId body = make(world, d);
    ASSERT_EQ(run(world, 1).size(), 1u);

    LayerMatrix m;
    m.setCollides(0, 3, false);
    world.setLayerMatrix(m);
    auto log = run(world, 3);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].event, exit(trigger, body));

    // The matrix still blocks layers 0 and 3. Moving the body to layer 4 makes the pair allowed
    // again, and the overlap that was there all along counts as a new Enter.
    ASSERT_TRUE(world.setLayer(body, 4));
    log = run(world, 3);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].event, enter(trigger, body));
}

// The body jumps with setPosition and has no velocity, so overlaps must be found from where shapes
// are at the step, not from motion. The new position shows up in the events of the next step().
TEST(Triggers, KinematicBodyPlacedByPositionEntersAndLeaves) {
    PhysicsWorld world;
    BodyId trigger = make(world, triggerBox({10, 0, 0}));
    BodyDesc d = dynamicBox({0, 0, 0});
    d.kind = BodyKind::Kinematic;
    BodyId k = make(world, d);
    EXPECT_TRUE(run(world, 2).empty());

    ASSERT_TRUE(world.setPosition(k, {10.5f, 0, 0}));
    world.step(kStep);
    EXPECT_EQ(world.triggerEvents(), std::vector{enter(trigger, k)});
    world.step(kStep);
    EXPECT_TRUE(world.triggerEvents().empty()) << "events last one step";

    ASSERT_TRUE(world.setPosition(k, {0, 0, 0}));
    world.step(kStep);
    EXPECT_EQ(world.triggerEvents(), std::vector{exit(trigger, k)});
}

// The mirror of the kinematic case: the body stays put and the volume is moved, so a world that
// looked for overlaps only around moved bodies would miss it.
TEST(Triggers, TriggerMovedOntoABodyEnters) {
    PhysicsWorld world;
    world.setGravity({0, 0, 0});
    BodyId body = make(world, dynamicBox({0, 0, 0}));
    BodyId trigger = make(world, triggerBox({10, 0, 0}));
    run(world, 2);
    ASSERT_TRUE(world.setPosition(trigger, {0.5f, 0, 0}));
    world.step(kStep);
    EXPECT_EQ(world.triggerEvents(), std::vector{enter(trigger, body)});
}

TEST(Triggers, EventsComeExitsFirstThenByTriggerAndBody) {
    PhysicsWorld world;
    BodyDesc k = dynamicBox({-20, 0, 0});
    k.kind = BodyKind::Kinematic;
    BodyId t1 = make(world, triggerBox({0, 0, 0}));
    BodyId t2 = make(world, triggerBox({10, 0, 0}));
    BodyId a = make(world, k);
    BodyId b = make(world, k);
    BodyId c = make(world, k);

    // Bodies are placed in the reverse of their creation order, so events listed in order of
    // placement would fail the check below.
    world.setPosition(c, {10, 0, 0});
    world.setPosition(b, {0, 0, 0});
    world.setPosition(a, {10, 0, 0});
    world.step(kStep);
    // The outer parentheses are needed because the macro would otherwise split its arguments at
    // the commas between the braces.
    EXPECT_EQ(world.triggerEvents(), (std::vector{enter(t1, b), enter(t2, a), enter(t2, c)}));

    // b leaves t1 as a arrives in it; c leaves t2.
    world.setPosition(a, {0, 0, 0});
    world.setPosition(b, {-20, 0, 0});
    world.setPosition(c, {-20, 0, 0});
    world.step(kStep);
    // The Enter belongs to t1, which sorts before t2, yet it follows both exits of t2: phase
    // outranks trigger, and trigger outranks body.
    EXPECT_EQ(world.triggerEvents(),
              (std::vector{exit(t1, b), exit(t2, a), exit(t2, c), enter(t1, a)}));
}

TEST(Triggers, DestroyedOrDisabledBodiesLeaveWithAnExit) {
    PhysicsWorld world;
    world.setGravity({0, 0, 0});
    BodyDesc t = triggerBox({}, {3, 1, 1});
    t.userValue = 1;
    BodyId trigger = make(world, t);
    BodyDesc d = dynamicBox({-1.5f, 0, 0});
    d.userValue = 2;
    BodyId doomed = make(world, d);
    d.position.x = 1.5f;
    d.userValue = 3;
    BodyId parked = make(world, d);
    ASSERT_EQ(run(world, 1).size(), 2u);

    // Neither call adds an event by itself; the exits appear at the next step. The destroyed
    // body's Exit must still carry its user value 2, so that value has to outlive the body.
    ASSERT_TRUE(world.destroyBody(doomed));
    ASSERT_TRUE(world.setEnabled(parked, false));
    EXPECT_EQ(world.isEnabled(parked), false);
    EXPECT_EQ(world.triggerEvents().size(), 2u) << "the last step's events stay until the next";
    world.step(kStep);
    EXPECT_EQ(world.triggerEvents(),
              (std::vector{exit(trigger, doomed, 1, 2), exit(trigger, parked, 1, 3)}));
    EXPECT_TRUE(run(world, 3).empty());

    // The parked body never moved, so enabling it again inside the volume starts a fresh overlap
    // with its own Enter.
    ASSERT_TRUE(world.setEnabled(parked, true));
    world.step(kStep);
    EXPECT_EQ(world.triggerEvents(), std::vector{enter(trigger, parked, 1, 3)});

    // A destroyed trigger closes its own overlaps too.
    ASSERT_TRUE(world.destroyBody(trigger));
    world.step(kStep);
    EXPECT_EQ(world.triggerEvents(), std::vector{exit(trigger, parked, 1, 3)});
}

}  // namespace
}  // namespace rodovia

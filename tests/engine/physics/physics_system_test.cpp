// The physics system between the scene and the simulation: bodies made from components,
// transforms kept in step both ways, trigger hooks reaching both objects, the layer matrix.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine_types.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene_loader.h"

namespace rodovia {
namespace {

using nlohmann::json;

// Writes every trigger hook it receives into one shared log: "<receiver> enter <other> <tag>".
std::vector<std::string> triggerLog;

class TriggerLog : public Component {
  public:
    void onTriggerEnter(SceneObject& other) override { note("enter", other); }
    void onTriggerExit(SceneObject& other) override { note("exit", other); }
    static void reflect(TypeBuilder<TriggerLog>&) {}

  private:
    // The tag is the other object's, not the receiver's: the gate meeting the truck logs "gate
    // enter truck Player".
    void note(const char* what, SceneObject& other) {
        triggerLog.push_back(gameObject().id + " " + what + " " + other.id + " " + other.tag);
    }
};

// Built once on first use and shared by the scenes here. A component type must be registered
// before scene JSON can name it under "type", and the test's own logger is added alongside the
// engine's types.
const TypeRegistry& registry() {
    static const TypeRegistry r = [] {
        TypeRegistry t;
        registerEngineTypes(t);
        registerPhysicsComponents(t);
        t.add<TriggerLog>("TriggerLog");
        return t;
    }();
    return r;
}

// A world with the project's physics settings and the given objects; frames of exactly one
// fixed step each.
struct Scene {
    // The order matters: the log is a global, so entries from an earlier test are cleared first,
    // and physics is installed and its gravity settled before the scene brings in objects. Gravity
    // is off unless asked for, which makes distance simply velocity times time.
    explicit Scene(std::initializer_list<json> objects, bool gravity = false) {
        triggerLog.clear();
        WorldOptions o;
        o.assetsDir = RODOVIA_ASSETS_DIR;
        world = std::make_unique<World>(registry(), PreferenceStore::inMemory(), o);
        installPhysics(*world);
        if (!gravity) physics().physics().setGravity({0, 0, 0});
        auto loaded = loadSceneJson(json{{"objects", json::array_t(objects)}}, "test", registry());
        EXPECT_TRUE(loaded) << loaded.error();
        world->replaceScene(std::move(*loaded));
    }
    void steps(int n) {
        // At 0.02 s a frame, 50 steps are one second.
        for (int i = 0; i < n; ++i) world->frame(0.02f);
    }
    PhysicsSystem& physics() { return *world->system<PhysicsSystem>(); }
    // Dereferences without a check, so the id must name an object that is in the scene; body()
    // also needs it to have a RigidBody.
    SceneObject& object(const char* id) { return *world->findById(id); }
    RigidBody& body(const char* id) { return *object(id).getComponent<RigidBody>(); }

    std::unique_ptr<World> world;
};

json box(const char* id, std::vector<float> position, json components, int layer = 0,
         const char* tag = "Untagged") {
    // In nlohmann::json a braced list whose elements are all pairs starting with a string becomes
    // an object, and other lists become arrays. The extra level of braces in the callers is what
    // makes "components" an array of objects.
    return {{"id", id},
            {"tag", tag},
            {"layer", layer},
            {"position", position},
            {"components", std::move(components)}};
}

// Sizes are full extents, so the front face is 2 m ahead of the centre and the underside 1 m below
// it. The "Player" tag is what the gate's log entries show.
json truck(std::vector<float> position, std::vector<float> velocity, int layer = 0) {
    return box("truck", position,
               {{{"type", "RigidBody"}, {"mass", 800}, {"velocity", velocity}},
                {{"type", "BoxCollider"}, {"size", {2, 2, 4}}},
                {{"type", "TriggerLog"}}},
               layer, "Player");
}

// A 4 m deep volume at z = 10 on the triggers layer.
json gate(const char* id = "gate", float z = 10) {
    // There is no RigidBody here: a trigger collider alone is enough to make a volume. The logger
    // is component 1, which the disabled component test relies on.
    return box(id, {0, 0, z},
               {{{"type", "BoxCollider"}, {"size", {6, 4, 4}}, {"isTrigger", true}},
                {{"type", "TriggerLog"}}},
               10);
}

TEST(PhysicsSystem, DynamicObjectMovesWithItsBodyAtTheVelocitySetInTheScene) {
    Scene s({truck({0, 0, 0}, {0, 0, 10})});
    EXPECT_EQ(s.body("truck").velocity(), (Vector3{0, 0, 10})) << "kept until the body exists";
    s.steps(50);
    // 50 steps of 0.02 s at 10 m/s make 10 m.
    EXPECT_NEAR(s.object("truck").transform.position().z, 10.0f, 1e-3f);
    EXPECT_NEAR(s.body("truck").velocity().z, 10.0f, 1e-4f);
    s.body("truck").setVelocity({0, 0, -5});
    s.steps(10);
    // Ten more steps at -5 m/s take back 1 m.
    EXPECT_NEAR(s.object("truck").transform.position().z, 9.0f, 1e-3f);
    EXPECT_FALSE(s.body("truck").bodyId().isNull());
    EXPECT_EQ(s.physics().objectOf(s.body("truck").bodyId()), &s.object("truck"));
}

TEST(PhysicsSystem, GravityPullsDynamicBodiesAndStaticGroundHoldsThem) {
    // The ground is 1 m thick and centred at -0.5, so its top is at 0 and the 2 m high truck
    // should rest with its centre at 1.
    Scene s({truck({0, 5, 0}, {0, 0, 0}),
             box("ground", {0, -0.5f, 0}, {{{"type", "BoxCollider"}, {"size", {50, 1, 50}}}})},
            true);
    // 0.2 s of free fall at 9.81 m/s² gives about -1.96 m/s, comfortably below the limit.
    s.steps(10);
    EXPECT_LT(s.body("truck").velocity().y, -1.5f) << "falling";
    s.steps(150);
    EXPECT_NEAR(s.object("truck").transform.position().y, 1.0f, 0.05f) << "resting on top";
    EXPECT_EQ(s.object("ground").transform.position().y, -0.5f);
}

TEST(PhysicsSystem, PlacingADynamicObjectByHandTeleportsItsBody) {
    Scene s({truck({0, 0, 0}, {0, 0, 10})});
    s.steps(5);
    // This also puts z back to 0, so the 0.2 m checked below is the single step travelled at 10
    // m/s after the move.
    s.object("truck").transform.setPosition({30, 0, 0});
    s.steps(1);
    EXPECT_NEAR(s.body("truck").position().x, 30.0f, 1e-4f);
    EXPECT_NEAR(s.object("truck").transform.position().z, 0.2f, 1e-3f) << "velocity kept";
}

TEST(PhysicsSystem, TriggerEnterAndExitReachBothObjectsOnceWithTheOtherObjectAndTag) {
    // The truck (4 m long) meets the 4 m volume when its centre passes z = 6 and leaves it
    // after z = 14: at 10 m/s from z = 0 that is steps 31 and 71.
    Scene s({truck({0, 0, 0}, {0, 0, 10}), gate()});
    // After 30 steps the centre is at z = 6.0 and the front face is just level with the volume's
    // near face at 8, which does not count as entering yet.
    s.steps(30);
    EXPECT_TRUE(triggerLog.empty());
    s.steps(1);
    // The order is checked too: the gate hears first although the scene lists the truck first.
    EXPECT_EQ(triggerLog,
              (std::vector<std::string>{"gate enter truck Player", "truck enter gate Untagged"}));
    // Step 70 puts the centre at 14.0, with the rear face level with the volume's far face at 12;
    // the exit is due one step later.
    s.steps(39);
    EXPECT_EQ(triggerLog.size(), 2u) << "no repeat while inside";
    s.steps(1);
    EXPECT_EQ(triggerLog,
              (std::vector<std::string>{"gate enter truck Player", "truck enter gate Untagged",
                                        "gate exit truck Player", "truck exit gate Untagged"}));
    EXPECT_NEAR(s.body("truck").velocity().z, 10.0f, 1e-4f) << "a trigger does not push";
}

TEST(PhysicsSystem, ADisabledComponentOnAVolumeHearsEnterAndExit) {
    json g = gate();
    // Component 1 is the logger. The collider stays enabled, so the volume still exists and only
    // the receiving component is off.
    g["components"][1]["enabled"] = false;
    Scene s({truck({0, 0, 0}, {0, 0, 10}), g});
    s.steps(71);
    EXPECT_EQ(triggerLog,
              (std::vector<std::string>{"gate enter truck Player", "truck enter gate Untagged",
                                        "gate exit truck Player", "truck exit gate Untagged"}));
}

TEST(PhysicsSystem, LayerMatrixFromTheProjectSettingsKeepsTrafficOutOfTriggers) {
    // The truck is on layer 9 and the gate on layer 10, a pair the project settings keep apart.
    Scene s({truck({0, 0, 0}, {0, 0, 10}, 9), gate()});
    const LayerMatrix& m = s.physics().physics().layerMatrix();
    EXPECT_EQ(m.layerNamed("Traffic"), 9);
    EXPECT_EQ(m.layerNamed("Triggers"), 10);
    s.steps(100);
    EXPECT_TRUE(triggerLog.empty());
    EXPECT_GT(s.object("truck").transform.position().z, 19.0f) << "it did drive through";

    // The same body moved to the default layer at run time is seen again.
    s.object("truck").layer = 0;
    s.object("truck").transform.setPosition({0, 0, 0});
    // 40 steps bring the centre to z = 8, past the entry at 6 but short of the exit at 14, so only
    // the two enter lines appear.
    s.steps(40);
    EXPECT_EQ(triggerLog.size(), 2u);
}

TEST(PhysicsSystem, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    Scene s({box("pusher", {0, 0, 0},
                 {{{"type", "RigidBody"}, {"isKinematic", true}},
                  {{"type", "BoxCollider"}, {"size", {2, 2, 2}}}}),
             box("crate", {0, 0, 3},
                 {{{"type", "RigidBody"}}, {{"type", "BoxCollider"}, {"size", {2, 2, 2}}}}),
             gate("gate", 20)});
    EXPECT_EQ(s.body("pusher").kind(), BodyKind::Kinematic);
    for (int i = 1; i <= 40; ++i) {
        // 0.25 m in each 0.02 s step is a speed of 12.5 m/s, the velocity expected below, and 40
        // steps end at z = 10.
        s.object("pusher").transform.setPosition({0, 0, 0.25f * static_cast<float>(i)});
        s.steps(1);
    }
    EXPECT_NEAR(s.body("pusher").position().z, 10.0f, 1e-4f);
    EXPECT_NEAR(s.body("pusher").velocity().z, 12.5f, 1e-2f) << "the velocity of its move";
    // Both boxes are 2 m deep, so a crate in front of the pusher at z = 10 has its centre near 12
    // or beyond; the limit leaves room for slight overlap.
    EXPECT_GT(s.object("crate").transform.position().z, 11.5f) << "pushed ahead";
    EXPECT_EQ(s.body("pusher").velocity(),
              s.physics().physics().linearVelocity(s.body("pusher").bodyId()));
}

TEST(PhysicsSystem, InactiveObjectLeavesTriggersAndComesBackAtRest) {
    // The truck starts at z = 8, where its front half already reaches the volume, so the first
    // step logs both enters.
    Scene s({truck({0, 0, 8}, {0, 0, 1}), gate()});
    s.steps(1);
    ASSERT_EQ(triggerLog.size(), 2u);
    s.object("truck").setActive(false);
    s.steps(2);
    EXPECT_EQ(triggerLog.back(), "gate exit truck Player") << "only the active object hears";
    // Two enters plus the gate's exit; the truck is inactive by then and logs nothing.
    EXPECT_EQ(triggerLog.size(), 3u);
    const float z = s.object("truck").transform.position().z;
    s.steps(10);
    EXPECT_EQ(s.object("truck").transform.position().z, z);
    s.object("truck").setActive(true);
    s.steps(2);
    // The truck comes back still inside the volume, which counts as a new entry and adds one line
    // for each object.
    EXPECT_EQ(triggerLog.size(), 5u);
    // The 1 m/s it had before being switched off is not restored.
    EXPECT_EQ(s.body("truck").velocity(), Vector3{});
}

TEST(PhysicsSystem, DestroyedObjectsLoseTheirBodiesWithoutStaleHooks) {
    Scene s({truck({0, 0, 8}, {0, 0, 1}), gate()});
    s.steps(1);
    // One body is the truck's and the other is the gate's trigger volume.
    EXPECT_EQ(s.physics().physics().bodyCount(), 2u);
    s.world->destroy(s.object("truck"));
    s.steps(3);
    EXPECT_EQ(s.physics().physics().bodyCount(), 1u);
    // Unlike deactivation, where the gate still hears the exit, destroying the truck adds no line
    // for either side.
    EXPECT_EQ(triggerLog.size(), 2u) << "the exit of a destroyed object reaches nobody";
}

TEST(PhysicsSystem, DisablingAColliderRebuildsTheBodyWithoutIt) {
    Scene s({truck({0, 0, 0}, {0, 0, 10}), gate()});
    // This is the gate's only collider, so without it the gate has no trigger body and triggerOf
    // returns a null id.
    s.object("gate").getComponent<BoxCollider>()->enabled = false;
    s.steps(100);
    EXPECT_TRUE(triggerLog.empty());
    EXPECT_TRUE(s.physics().triggerOf(s.object("gate")).isNull());
    EXPECT_NEAR(s.body("truck").velocity().z, 10.0f, 1e-4f);
}

TEST(PhysicsSystem, BadBodiesAreReportedNamingTheObject) {
    // The first object has a RigidBody without a shape and the second a box with no height. Both
    // problems end up in the world's log with the object's id, and neither stops the frame.
    Scene s({box("lonely", {0, 0, 0}, {{{"type", "RigidBody"}}}),
             box("flat", {0, 0, 0}, {{{"type", "BoxCollider"}, {"size", {1, 0, 1}}}})});
    s.steps(1);
    std::string errors;
    for (const auto& line : s.world->log().lines()) errors += line.text + "\n";
    EXPECT_NE(errors.find("'lonely'"), std::string::npos) << errors;
    EXPECT_NE(errors.find("no enabled solid collider"), std::string::npos) << errors;
    EXPECT_NE(errors.find("'flat'"), std::string::npos) << errors;
    // A size of 0 in y is a half extent of 0, so the message about the flat box carries that field
    // name.
    EXPECT_NE(errors.find("halfExtents"), std::string::npos) << errors;
}

// Both shapes off their objects' origins make compound shapes on both sides, and the trigger
// query of the physics world finds no contact between two compounds (Bullet's
// compound-compound pair). Scenes centre their colliders on the object until that is fixed.
TEST(PhysicsSystem, OffsetVolumeSeesAnOffsetBody) {
    Scene s({box("truck", {0, 0, 0},
                 {{{"type", "RigidBody"}, {"velocity", {0, 0, 10}}},
                  {{"type", "BoxCollider"}, {"size", {2, 2, 4}}, {"center", {0, 1, 0}}},
                  {{"type", "TriggerLog"}}}),
             box("gate", {0, 0, 10},
                 {{{"type", "BoxCollider"},
                   {"size", {6, 4, 4}},
                   {"center", {0, 1, 0}},
                   {"isTrigger", true}},
                  {{"type", "TriggerLog"}}})});
    s.steps(50);
    EXPECT_EQ(triggerLog.size(), 2u);
}

}  // namespace
}  // namespace rodovia

#pragma once
// The World's physics: owns the PhysicsWorld and keeps it and the scene in step.
//
// Each fixed step (after the components' physics ticks):
//  1. objects whose physics components appeared, changed or went away get their bodies
//     (re)made: one solid body from the RigidBody (or a static body without one) and the
//     object's solid colliders, one trigger volume from its trigger colliders;
//  2. bodies of inactive objects are disabled, those of active objects enabled again;
//     kinematic bodies, static bodies and trigger volumes are placed where their object's
//     transform is (kinematic ones by a move, so they push what they meet); a dynamic body
//     whose object was placed by hand since the last step is teleported there;
//  3. the simulation steps once;
//  4. dynamic objects take their body's pose;
//  5. each trigger overlap that began or ended reaches the components of both objects
//     (World::dispatchTrigger), exits first.
// Bodies are removed when their object is destroyed. Which layers touch which comes from the
// layer matrix (assets/config/physics.json, see layer_matrix.h).
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world_system.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_world.h"

namespace rodovia {

class ColliderComponent;
class RigidBody;
class SceneObject;

class PhysicsSystem : public WorldSystem {
  public:
    explicit PhysicsSystem(const LayerMatrix& matrix = {});

    [[nodiscard]] PhysicsWorld& physics() { return physics_; }
    [[nodiscard]] const PhysicsWorld& physics() const { return physics_; }

    // Asks for the object's bodies to be (re)made at the next fixed step. The physics
    // components call it from their create hooks.
    void track(SceneObject& object);
    // The body made from the object's RigidBody and solid colliders, and its trigger volume;
    // null handles when there is none (yet).
    [[nodiscard]] BodyId bodyOf(const SceneObject& object) const;
    [[nodiscard]] BodyId triggerOf(const SceneObject& object) const;
    // The object a body belongs to, or nullptr.
    [[nodiscard]] SceneObject* objectOf(BodyId body) const;

    void onFixedStep(World& world, float dt) override;
    void onObjectDestroyed(World& world, SceneObject& object) override;

  private:
    struct Params {
        BodyKind kind = BodyKind::Static;
        float mass = 1, drag = 0, angularDrag = 0.05f, friction = 0.5f, restitution = 0;
        bool operator==(const Params&) const = default;
    };
    struct Entry {
        SceneObject* object = nullptr;
        bool dirty = true;
        bool hadRigidBody = false;
        Ref<RigidBody> rigidBody;
        std::vector<Ref<ColliderComponent>> colliders;
        std::vector<bool> collidersEnabled;  // as they were when the bodies were made
        Params params;
        BodyId solid;
        BodyId trigger;
        bool enabled = true;
        int layer = 0;
        // Where the transform and each body last agreed.
        Vector3 solidPosition;
        Quaternion solidRotation;
        Vector3 triggerPosition;
        Quaternion triggerRotation;
        // The transform's moves and the hierarchy's version when last placed.
        std::uint32_t placedMoves = 0;
        std::uint64_t placedHierarchy = 0;
    };

    static Params paramsOf(const RigidBody* body);
    [[nodiscard]] bool changed(const Entry& entry) const;
    void rebuild(World& world, uint64_t serial, Entry& entry);
    void removeBodies(Entry& entry);
    void placeBeforeStep(Entry& entry);
    void takePoseAfterStep(Entry& entry);
    void dispatchEvents(World& world);
    [[nodiscard]] const Entry* entryOf(uint64_t serial) const;

    PhysicsWorld physics_;
    std::map<uint64_t, Entry> entries_;  // by serial: the bodies' user value, in creation order
    // The same entries in a flat list by serial, walked every step (a map's nodes are not).
    std::vector<std::pair<uint64_t, Entry*>> order_;
    std::unordered_map<const SceneObject*, uint64_t> serials_;
    uint64_t nextSerial_ = 1;
    std::vector<TriggerEvent> eventScratch_;
};

}  // namespace rodovia

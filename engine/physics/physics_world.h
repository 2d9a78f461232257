#pragma once
// Rigid bodies and trigger volumes, stepped at a fixed rate by the World. No physics library
// type appears here; scene objects find their body through its user value.
//
// Units: metres, seconds, kilograms; angular velocity in radians per second about world axes.
// A body's position is its origin, which is also its centre of mass; colliders sit at an
// offset from it. Not thread-safe: everything runs on the main thread.
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/layer_matrix.h"

namespace rodovia {

// A body's handle. A destroyed body's slot is reused with a new generation, so an old handle
// is detected instead of reaching the new body. The default handle names no body.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no body

    [[nodiscard]] constexpr bool isNull() const { return generation == 0; }
    // NOLINTNEXTLINE(modernize-use-nullptr): the check misreads the defaulted comparison's 0
    constexpr auto operator<=>(const BodyId&) const = default;
};

enum class BodyKind : uint8_t {
    Static,     // never moves by itself; may be placed by hand
    Kinematic,  // moved by hand; pushes dynamic bodies, is not pushed
    Dynamic,    // moved by the simulation
};

struct Collider {
    enum class Shape : uint8_t { Box, Sphere };

    Shape shape = Shape::Box;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                    // sphere
    Vector3 offset;                         // centre in the body's frame
    Quaternion rotation;                    // in the body's frame

    static Collider box(Vector3 halfExtents, Vector3 offset = {}) {
        return {Shape::Box, halfExtents, 0.5f, offset, {}};
    }
    static Collider sphere(float radius, Vector3 offset = {}) {
        return {Shape::Sphere, {}, radius, offset, {}};
    }
};

struct BodyDesc {
    BodyKind kind = BodyKind::Static;
    // A trigger volume: nothing collides with it, it only reports kinematic and dynamic bodies
    // that overlap it (never static bodies or other triggers). `kind` and `mass` are ignored
    // (it reads back as Static); it moves only when placed by hand.
    bool trigger = false;
    // At least one; by default a box, made in place (a copy out of an initialiser list trips
    // GCC 12's uninitialised-use check at -O3).
    std::vector<Collider> colliders = std::vector<Collider>(1);
    float mass = 1;  // dynamic bodies; > 0
    int layer = 0;   // 0..31
    uint64_t userValue = 0;
    Vector3 position;
    Quaternion rotation;
    float friction = 0.5f;
    float restitution = 0;
    float linearDamping = 0;       // fraction of velocity lost per second, 0..1
    float angularDamping = 0.05f;  // same for spin
};

enum class TriggerPhase : uint8_t { Enter, Exit };

struct TriggerEvent {
    BodyId trigger;
    BodyId other;
    TriggerPhase phase = TriggerPhase::Enter;
    // Copied when the event is made, so that an exit of a destroyed body still names its owner.
    uint64_t triggerUserValue = 0;
    uint64_t otherUserValue = 0;

    bool operator==(const TriggerEvent&) const = default;
};

class PhysicsWorld {
  public:
    struct CreateResult {
        BodyId id;          // null on failure
        std::string error;  // what was wrong with the description

        explicit operator bool() const { return !id.isNull(); }
    };

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Fails, naming the field, on no colliders, a non-positive or non-finite size, mass or
    // damping outside its range, or a layer outside 0..31.
    CreateResult createBody(const BodyDesc& desc);
    // False for a stale or null handle. Every overlap the body was part of ends with an exit
    // event (a trigger's own overlaps included), delivered with the next step's events, so
    // every enter is matched by exactly one exit.
    bool destroyBody(BodyId id);
    [[nodiscard]] bool isValid(BodyId id) const;
    [[nodiscard]] size_t bodyCount() const;

    // A disabled body stays valid but leaves the simulation (an inactive scene object): it
    // stops, collides with nothing and leaves its triggers as if destroyed; enabling it puts
    // it back where it was, at rest.
    bool setEnabled(BodyId id, bool enabled);
    [[nodiscard]] std::optional<bool> isEnabled(BodyId id) const;

    // Getters return nothing for a stale handle; setters return false for one, and for a
    // non-finite value or a zero rotation (rotations are normalised).
    [[nodiscard]] std::optional<BodyKind> kind(BodyId id) const;
    [[nodiscard]] std::optional<bool> isTrigger(BodyId id) const;
    [[nodiscard]] std::optional<uint64_t> userValue(BodyId id) const;
    bool setUserValue(BodyId id, uint64_t value);
    [[nodiscard]] std::optional<int> layer(BodyId id) const;
    // False also for a layer outside 0..31.
    bool setLayer(BodyId id, int layer);

    [[nodiscard]] std::optional<Vector3> position(BodyId id) const;
    [[nodiscard]] std::optional<Quaternion> rotation(BodyId id) const;
    // Places the body at once (a teleport): a dynamic body keeps its velocity, a kinematic
    // body gains none from the jump.
    bool setPosition(BodyId id, Vector3 position);
    bool setRotation(BodyId id, Quaternion rotation);
    // Kinematic bodies only: the body arrives at the pose during the next step, moving at the
    // velocity that takes it there, and so pushes dynamic bodies on its way.
    bool moveKinematic(BodyId id, Vector3 position, Quaternion rotation);

    // A kinematic body's velocity is that of its last step's move; static bodies and triggers
    // have none. Setting velocity works on dynamic bodies only and wakes them.
    [[nodiscard]] std::optional<Vector3> linearVelocity(BodyId id) const;
    [[nodiscard]] std::optional<Vector3> angularVelocity(BodyId id) const;
    bool setLinearVelocity(BodyId id, Vector3 velocity);
    bool setAngularVelocity(BodyId id, Vector3 velocity);

    // Changing the matrix takes effect at the next step: pairs it now keeps apart stop
    // touching, and trigger overlaps between them end with exit events.
    void setLayerMatrix(const LayerMatrix& matrix);
    [[nodiscard]] const LayerMatrix& layerMatrix() const;

    // Default (0, -9.81, 0); false (and no change) for a non-finite value.
    bool setGravity(Vector3 gravity);
    [[nodiscard]] Vector3 gravity() const;

    // Advances the simulation by exactly one step of `dt` seconds (> 0), then finds the
    // trigger overlaps at the new poses. A non-positive or non-finite dt does nothing and
    // returns false.
    bool step(float dt);

    // The overlaps that began or ended with the last step (plus exits of bodies destroyed or
    // disabled since the step before), each pair at most once per phase: every exit first,
    // then every enter, each group ordered by trigger handle, then other handle.
    [[nodiscard]] const std::vector<TriggerEvent>& triggerEvents() const;
    // The bodies inside `trigger` after the last step, by handle; empty for a stale handle.
    [[nodiscard]] std::vector<BodyId> overlapping(BodyId trigger) const;

    struct Impl;  // engine/physics/physics_world_impl.h, for physics-module code only
    // The Bullet side, for physics-module code such as the vehicle.
    [[nodiscard]] Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace rodovia

#pragma once
// The Bullet side of PhysicsWorld, shared by the physics module's own files (the vehicle
// controller will reach its chassis through here). Nothing outside engine/physics includes it.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/physics_world.h"

namespace rodovia {

// Triggers never take part in the solver's narrow phase: their contacts are found by their
// own query after the step.
class SolverDispatcher final : public btCollisionDispatcher {
  public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

// Which broadphase pairs exist at all: the layer matrix, and the kinds that can touch.
class PairFilter final : public btOverlapFilterCallback {
  public:
    explicit PairFilter(const LayerMatrix& matrix) : matrix_(matrix) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

  private:
    const LayerMatrix& matrix_;
};

struct PhysicsWorld::Impl {
    struct Slot {
        uint32_t generation = 1;
        bool live = false;
        bool enabled = false;
        BodyDesc desc;  // kind, trigger, layer and user value are kept up to date here
        std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the body's shape is last
        std::unique_ptr<btCollisionObject> object;  // btRigidBody or btPairCachingGhostObject

        [[nodiscard]] btRigidBody* body() const { return btRigidBody::upcast(object.get()); }
        [[nodiscard]] btPairCachingGhostObject* ghost() const {
            return static_cast<btPairCachingGhostObject*>(btGhostObject::upcast(object.get()));
        }
    };
    using Pair = std::pair<BodyId, BodyId>;  // trigger, other

    Impl();
    ~Impl();

    Slot* find(BodyId id);
    const Slot* find(BodyId id) const;
    BodyId idOf(const btCollisionObject* object) const;

    void addToWorld(Slot& slot);
    void removeFromWorld(Slot& slot);
    void wake(Slot& slot);
    // Ends every overlap of `id`, queueing exit events for the next step.
    void endOverlaps(BodyId id);
    void queryTriggers();

    LayerMatrix matrix;
    btDefaultCollisionConfiguration config;
    SolverDispatcher dispatcher{&config};
    btCollisionDispatcher triggerDispatcher{&config};  // contact tests of trigger pairs
    btGhostPairCallback ghostPairs;
    PairFilter filter{matrix};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    int stillLeavesBalanced = 0;  // leaves of the broadphase's still tree when last rebalanced
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<Pair> inside;  // sorted
    std::vector<TriggerEvent> events;
    std::vector<TriggerEvent> pendingExits;
    std::vector<Pair> insideScratch;
};

}  // namespace rodovia

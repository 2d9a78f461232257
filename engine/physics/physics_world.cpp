/*
 * Wraps Bullet so that bodies and trigger volumes are reached only through slot handles, and turns
 * trigger contact into enter and exit events. Creating a body checks its description, builds its
 * shapes and Bullet object in a slot, and inserts it into the Bullet world; the slot's index and
 * layer travel on the object so callbacks can find them. A step simulates first, then tests
 * triggers at the new poses and compares the touching pairs with the previous set. Overlaps cut
 * short by destroying or disabling a body wait in a pending list until the next step. Code that
 * takes a body out for good must end its overlaps while its slot is still intact.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/physics_world_impl.h"

namespace rodovia {

namespace {

btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion toBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

bool finite(float f) { return std::isfinite(f); }
bool finite(Vector3 v) { return finite(v.x) && finite(v.y) && finite(v.z); }

// A unit rotation, or nothing for a zero or non-finite one.
std::optional<Quaternion> unit(Quaternion q) {
    // A quaternion (0, 0, 0, 2) has length 2 and comes back as (0, 0, 0, 1). Components so large
    // that their squares overflow give an infinite length and are refused, even though each one is
    // finite.
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!finite(len) || len < 1e-6f) return std::nullopt;
    return Quaternion{q.x / len, q.y / len, q.z / len, q.w / len};
}

std::string text(Vector3 v) {
    std::string out = "(";
    out += std::to_string(v.x);
    out += ", ";
    out += std::to_string(v.y);
    out += ", ";
    out += std::to_string(v.z);
    out += ")";
    return out;
}

// Among the objects this code creates, only triggers are ghosts, so this tells a trigger from a
// rigid body without looking up its slot.
bool isGhost(const btCollisionObject* o) {
    return o->getInternalType() == btCollisionObject::CO_GHOST_OBJECT;
}

// The layer of a body travels in its user index 2; the slot index in its user index.
int layerOf(const btCollisionObject* o) { return o->getUserIndex2(); }

// Returns the first problem found, prefixed with the field's name, or an empty string when the
// description is usable. createBody dereferences unit() on these rotations without testing again,
// so the rotation checks here must stay.
std::string checkDesc(const BodyDesc& d) {
    if (d.colliders.empty()) return "colliders: a body needs at least one collider";
    for (size_t i = 0; i < d.colliders.size(); ++i) {
        const Collider& c = d.colliders[i];
        std::string at = "colliders[" + std::to_string(i) + "]";
        if (c.shape == Collider::Shape::Box) {
            const Vector3 h = c.halfExtents;
            // The finite test is needed beside the comparisons: NaN <= 0 is false, so a NaN extent
            // would otherwise pass.
            if (!finite(h) || h.x <= 0 || h.y <= 0 || h.z <= 0)
                return at + ".halfExtents: must be finite and above 0, got " + text(h);
        } else if (!finite(c.radius) || c.radius <= 0) {
            return at + ".radius: must be finite and above 0, got " + std::to_string(c.radius);
        }
        if (!finite(c.offset)) return at + ".offset: must be finite, got " + text(c.offset);
        if (!unit(c.rotation)) return at + ".rotation: must be a finite, non-zero quaternion";
    }
    // Triggers skip the mass check because createBody overwrites their mass with 0, and static and
    // kinematic bodies are built with mass 0 whatever the description says.
    if (!d.trigger && d.kind == BodyKind::Dynamic && (!finite(d.mass) || d.mass <= 0))
        return "mass: a dynamic body needs a finite mass above 0, got " + std::to_string(d.mass);
    if (d.layer < 0 || d.layer >= LayerMatrix::kLayerCount)
        return "layer: must be 0..31, got " + std::to_string(d.layer);
    if (!finite(d.position)) return "position: must be finite, got " + text(d.position);
    if (!unit(d.rotation)) return "rotation: must be a finite, non-zero quaternion";
    if (!finite(d.friction) || d.friction < 0)
        return "friction: must be finite and not negative, got " + std::to_string(d.friction);
    auto fraction = [](float f) { return finite(f) && f >= 0 && f <= 1; };
    if (!fraction(d.restitution))
        return "restitution: must be 0..1, got " + std::to_string(d.restitution);
    if (!fraction(d.linearDamping))
        return "linearDamping: must be 0..1, got " + std::to_string(d.linearDamping);
    if (!fraction(d.angularDamping))
        return "angularDamping: must be 0..1, got " + std::to_string(d.angularDamping);
    return {};
}

std::unique_ptr<btCollisionShape> makeShape(const Collider& c) {
    if (c.shape == Collider::Shape::Box) return std::make_unique<btBoxShape>(toBt(c.halfExtents));
    return std::make_unique<btSphereShape>(c.radius);
}

// True when the collider's own shape can serve as the body's shape without a compound around it.
// The rotation must already have passed checkDesc, since the optional is dereferenced unchecked;
// it is normalised first, so (0, 0, 0, 2) counts as no rotation.
bool centred(const Collider& c) {
    return c.offset == Vector3{} && *unit(c.rotation) == Quaternion::identity();
}

bool eventBefore(const TriggerEvent& a, const TriggerEvent& b) {
    // Exits first, so a volume that one body leaves as another enters ends up occupied.
    if (a.phase != b.phase) return a.phase == TriggerPhase::Exit;
    // Handles compare by slot index, then generation, so the order within a phase follows slots
    // and not creation time: a body in a reused slot 2 sorts before an older one in slot 5.
    if (a.trigger != b.trigger) return a.trigger < b.trigger;
    return a.other < b.other;
}

}  // namespace

// --- Bullet callbacks ---

bool SolverDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    // Keeps triggers out of the simulation's own contact generation. Their pairs still form in the
    // broadphase, where queryTriggers picks them up and does its own contact test.
    if (isGhost(a) || isGhost(b)) return false;
    return btCollisionDispatcher::needsCollision(a, b);
}

// Bullet asks this when two bounding boxes begin to overlap, not on every step, so a change to
// anything read here needs the body re-inserted, as setLayer and setLayerMatrix do.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!matrix_.collides(layerOf(a), layerOf(b))) return false;
    bool ghostA = isGhost(a), ghostB = isGhost(b);
    // Triggers do not notice each other, whatever the layer matrix allows.
    if (ghostA && ghostB) return false;
    // A trigger notices moving bodies only; the ground under it is no news.
    if (ghostA) return !b->isStaticObject();
    // Kinematic bodies are not flagged static, so a moving platform is reported by a trigger while
    // a static wall is not.
    if (ghostB) return !a->isStaticObject();
    // Two bodies that the solver cannot move have nothing to resolve.
    return !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
}

// --- Impl ---

PhysicsWorld::Impl::Impl() {
    // Without this callback the broadphase would not fill each ghost's own pair cache, and
    // queryTriggers would find no candidates.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Sleeping and static bodies keep their bounds; moved ones are refreshed by hand.
    world.setForceUpdateAllAabbs(false);
    world.setGravity({0, -9.81f, 0});
}

// The Bullet world holds raw pointers to the slots' objects, so each one still inserted is taken
// out before the slots free them. Disabled slots have already left.
PhysicsWorld::Impl::~Impl() {
    for (Slot& slot : slots) {
        if (slot.live && slot.enabled) removeFromWorld(slot);
    }
    slots.clear();
}

// Each public call on a handle resolves it here. If a body {3, 1} is destroyed, its slot moves to
// generation 2, so the old handle yields nullptr even after slot 3 is live again as {3, 2}.
PhysicsWorld::Impl::Slot* PhysicsWorld::Impl::find(BodyId id) {
    if (id.isNull() || id.index >= slots.size()) return nullptr;
    Slot& slot = slots[id.index];
    return slot.live && slot.generation == id.generation ? &slot : nullptr;
}

const PhysicsWorld::Impl::Slot* PhysicsWorld::Impl::find(BodyId id) const {
    return const_cast<Impl*>(this)->find(id);
}

// Works only for objects whose user index createBody has set. The generation is the slot's current
// one, so the result is a live handle only while the object is still in its slot.
BodyId PhysicsWorld::Impl::idOf(const btCollisionObject* object) const {
    auto index = static_cast<uint32_t>(object->getUserIndex());
    return {index, slots[index].generation};
}

void PhysicsWorld::Impl::addToWorld(Slot& slot) {
    // The pair filter does the real filtering; these let every pair reach it.
    constexpr int all = btBroadphaseProxy::AllFilter;
    if (btRigidBody* body = slot.body())
        world.addRigidBody(body, all, all);
    else
        world.addCollisionObject(slot.object.get(), all, all);
    slot.enabled = true;
}

// Static bodies, kinematic bodies and triggers are left alone: the first should stay at rest and
// the others have deactivation switched off.
void PhysicsWorld::Impl::wake(Slot& slot) {
    if (slot.desc.kind == BodyKind::Dynamic && !slot.desc.trigger) slot.object->activate(true);
}

void PhysicsWorld::Impl::removeFromWorld(Slot& slot) {
    // Removing a joint also drops it from the body's list, which is why the loop keeps taking
    // entry 0 until none is left. Re-insertion through setLayer or setLayerMatrix passes here too
    // and does not put joints back.
    if (btRigidBody* body = slot.body()) {
        // A joint leaves with either of its bodies, so the solver never meets a body that is
        // gone; whoever made the joint finds it no longer linked.
        while (body->getNumConstraintRefs() > 0) world.removeConstraint(body->getConstraintRef(0));
        world.removeRigidBody(body);
    } else
        world.removeCollisionObject(slot.object.get());
    slot.enabled = false;
}

// Must run before the slot's generation or user value changes, because the exits copy the user
// values from the slots. Taking the pairs out of the inside list stops queryTriggers from
// reporting the same exit again.
void PhysicsWorld::Impl::endOverlaps(BodyId id) {
    auto ends = [id](const Pair& p) { return p.first == id || p.second == id; };
    for (const Pair& p : inside) {
        if (!ends(p)) continue;
        pendingExits.push_back({p.first, p.second, TriggerPhase::Exit,
                                slots[p.first.index].desc.userValue,
                                slots[p.second.index].desc.userValue});
    }
    // Erasing keeps the remaining pairs in sorted order, which the merge in queryTriggers depends
    // on.
    std::erase_if(inside, ends);
}

namespace {

// Real contact only: bounding boxes that overlap are not enough.
class TouchTest final : public btManifoldResult {
  public:
    TouchTest(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
        : btManifoldResult(a, b) {}
    // Stands in for storing contact points in a manifold, and only notes whether one touches. A
    // positive depth is a gap, so shapes 0.01 apart do not count, while shapes that just meet at 0
    // do.
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth <= 0) touching = true;
    }
    bool touching = false;
};

}  // namespace

// Takes the broadphase candidates of each enabled trigger, keeps those whose shapes really touch,
// and compares the sorted result with the pairs from the previous query. It appends to the event
// list, which may already hold exits from destroyed or disabled bodies.
void PhysicsWorld::Impl::queryTriggers() {
    // Bounds as they stand after the step, so overlaps match the poses the caller reads.
    world.updateAabbs();
    world.computeOverlappingPairs();

    std::vector<Pair>& now = insideScratch;
    now.clear();
    for (uint32_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        if (!slot.live || !slot.enabled || !slot.desc.trigger) continue;
        btPairCachingGhostObject* ghost = slot.ghost();
        btHashedOverlappingPairCache* cache = ghost->getOverlappingPairCache();
        btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
        BodyId triggerId{i, slot.generation};
        for (int p = 0; p < pairs.size(); ++p) {
            const btBroadphasePair& pair = pairs[p];
            auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            // A fresh contact test on this pose alone: no contact point survives from the last
            // query, and compound shapes (offset or several colliders) on both sides are judged
            // child by child.
            btCollisionObject* other = a == ghost ? b : a;
            btCollisionObjectWrapper wa(nullptr, ghost->getCollisionShape(), ghost,
                                        ghost->getWorldTransform(), -1, -1);
            btCollisionObjectWrapper wb(nullptr, other->getCollisionShape(), other,
                                        other->getWorldTransform(), -1, -1);
            btCollisionAlgorithm* algorithm =
                triggerDispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
            if (!algorithm) continue;
            TouchTest touching(&wa, &wb);
            algorithm->processCollision(&wa, &wb, world.getDispatchInfo(), &touching);
            // The algorithm lives in memory handed out by the dispatcher, so it is destroyed by
            // hand and given back there; a plain delete would be wrong.
            algorithm->~btCollisionAlgorithm();
            triggerDispatcher.freeCollisionAlgorithm(algorithm);
            if (!touching.touching) continue;
            now.emplace_back(triggerId, idOf(a == ghost ? b : a));
        }
    }
    std::sort(now.begin(), now.end());

    auto event = [this](const Pair& p, TriggerPhase phase) {
        return TriggerEvent{p.first, p.second, phase, slots[p.first.index].desc.userValue,
                            slots[p.second.index].desc.userValue};
    };
    // Both lists are sorted, so one pass finds the differences. With inside = {A, B} and now = {B,
    // C}, A is smaller and exits, B is in both and is skipped, and C is left over and enters.
    size_t i = 0, j = 0;
    while (i < inside.size() || j < now.size()) {
        if (j == now.size() || (i < inside.size() && inside[i] < now[j])) {
            events.push_back(event(inside[i++], TriggerPhase::Exit));
        } else if (i == inside.size() || now[j] < inside[i]) {
            events.push_back(event(now[j++], TriggerPhase::Enter));
        } else {
            ++i, ++j;
        }
    }
    // The new pairs become the reference for the next query, and the old buffer becomes scratch
    // space so its capacity is reused.
    inside.swap(now);
}

// --- PhysicsWorld ---

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as the unique_ptr to it needs for deletion.
PhysicsWorld::~PhysicsWorld() = default;

// Nothing is changed until the description has passed its checks, so a failed call uses up no
// slot. A reused slot keeps the generation that destroyBody gave it, which makes the new handle
// differ from the old one.
PhysicsWorld::CreateResult PhysicsWorld::createBody(const BodyDesc& desc) {
    if (std::string error = checkDesc(desc); !error.empty()) return {{}, std::move(error)};

    uint32_t index;
    if (!impl_->freeSlots.empty()) {
        index = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(impl_->slots.size());
        impl_->slots.emplace_back();
    }
    Impl::Slot& slot = impl_->slots[index];
    slot.desc = desc;
    slot.desc.rotation = *unit(desc.rotation);
    // A trigger is stored as a massless static body whatever was asked for, and kind() reports it
    // that way.
    if (desc.trigger) {
        slot.desc.kind = BodyKind::Static;
        slot.desc.mass = 0;
    }

    slot.shapes.clear();
    for (const Collider& c : desc.colliders) slot.shapes.push_back(makeShape(c));
    // Bullet centres a shape on its body, so an offset, a turn or a second collider needs a
    // compound to hold the child poses. The flag turns on the compound's bounding tree from five
    // colliders up.
    if (desc.colliders.size() > 1 || !centred(desc.colliders[0])) {
        auto compound = std::make_unique<btCompoundShape>(desc.colliders.size() > 4);
        for (size_t i = 0; i < desc.colliders.size(); ++i) {
            const Collider& c = desc.colliders[i];
            compound->addChildShape(btTransform(toBt(*unit(c.rotation)), toBt(c.offset)),
                                    slot.shapes[i].get());
        }
        // The compound goes last so that back() gives the body's shape in both cases. It only
        // points at its children, so they must stay in the same list for as long as it does.
        slot.shapes.push_back(std::move(compound));
    }
    btCollisionShape* shape = slot.shapes.back().get();
    btTransform pose(toBt(slot.desc.rotation), toBt(desc.position));

    if (desc.trigger) {
        auto ghost = std::make_unique<btPairCachingGhostObject>();
        ghost->setCollisionShape(shape);
        ghost->setWorldTransform(pose);
        ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Automatic bounds updates cover active objects only, so a trigger that fell asleep would
        // miss them.
        ghost->setActivationState(DISABLE_DEACTIVATION);
        slot.object = std::move(ghost);
    } else {
        // Mass 0 is how Bullet marks a body the solver cannot move; the inertia stays zero for the
        // same reason.
        float mass = desc.kind == BodyKind::Dynamic ? desc.mass : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = desc.friction;
        info.m_restitution = desc.restitution;
        info.m_linearDamping = desc.linearDamping;
        info.m_angularDamping = desc.angularDamping;
        auto body = std::make_unique<btRigidBody>(info);
        if (desc.kind == BodyKind::Kinematic) {
            // Not flagged static, so the world derives its velocity from its moves.
            int flags = body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
            body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        slot.object = std::move(body);
    }
    // The index and layer must be set before insertion, because adding the object can form pairs
    // at once and the pair filter reads the layer from it.
    slot.object->setUserIndex(static_cast<int>(index));
    slot.object->setUserIndex2(desc.layer);
    slot.live = true;
    impl_->addToWorld(slot);
    return {{index, slot.generation}, {}};
}

bool PhysicsWorld::destroyBody(BodyId id) {
    Impl::Slot* slot = impl_->find(id);
    if (!slot) return false;
    // The order matters: exits are queued while the handle is still current, the object leaves the
    // world before it is freed, and it is freed before the shapes it points to.
    impl_->endOverlaps(id);
    if (slot->enabled) impl_->removeFromWorld(*slot);
    slot->object.reset();
    slot->shapes.clear();
    slot->live = false;
    // Generation 0 means "no body", so a wrapped counter skips it.
    if (++slot->generation == 0) slot->generation = 1;
    impl_->freeSlots.push_back(id.index);
    return true;
}

bool PhysicsWorld::isValid(BodyId id) const { return impl_->find(id) != nullptr; }

// Counts disabled bodies too, since they keep their slots.
size_t PhysicsWorld::bodyCount() const { return impl_->slots.size() - impl_->freeSlots.size(); }

bool PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    Impl::Slot* slot = impl_->find(id);
    if (!slot) return false;
    // Repeating the current state must do nothing: a second insertion would put the same object
    // into the world twice.
    if (slot->enabled == enabled) return true;
    if (enabled) {
        if (btRigidBody* body = slot->body()) {
            body->setLinearVelocity({0, 0, 0});
            body->setAngularVelocity({0, 0, 0});
            // A kinematic body's velocity comes from the difference between this pose and its
            // world transform, so a move made while it was disabled would otherwise show up as a
            // sudden push.
            body->setInterpolationWorldTransform(body->getWorldTransform());
        }
        impl_->addToWorld(*slot);
        impl_->wake(*slot);
    } else {
        // Queuing the exits now means that a body disabled and enabled again before the next step
        // still reports an exit, followed by an enter if it is still touching.
        impl_->endOverlaps(id);
        impl_->removeFromWorld(*slot);
    }
    return true;
}

std::optional<bool> PhysicsWorld::isEnabled(BodyId id) const {
    const Impl::Slot* slot = impl_->find(id);
    if (!slot) return std::nullopt;
    return slot->enabled;
}

std::optional<BodyKind> PhysicsWorld::kind(BodyId id) const {
    const Impl::Slot* slot = impl_->find(id);
    if (!slot) return std::nullopt;
    return slot->desc.kind;
}

std::optional<bool> PhysicsWorld::isTrigger(BodyId id) const {
    const Impl::Slot* slot = impl_->find(id);
    if (!slot) return std::nullopt;
    return slot->desc.trigger;
}

std::optional<uint64_t> PhysicsWorld::userValue(BodyId id) const {
    const Impl::Slot* slot = impl_->find(id);
    if (!slot) return std::nullopt;
    return slot->desc.userValue;
}

bool PhysicsWorld::setUserValue(BodyId id, uint64_t value) {
    Impl::Slot* slot = impl_->find(id);
    if (!slot) return false;
    // Exits already queued keep the old value; events made from now on carry the new one.
    slot->desc.userValue = value;
    return true;
}

std::optional<int> PhysicsWorld::layer(BodyId id) const {
    const Impl::Slot* slot = impl_->find(id);
    if (!slot) return std::nullopt;
    return slot->desc.layer;
}

bool PhysicsWorld::setLayer(BodyId id, int layer) {
    Impl::Slot* slot = impl_->find(id);
    if (!slot || layer < 0 || layer >= LayerMatrix::kLayerCount) return false;
    if (slot->desc.layer == layer) return true;
    slot->desc.layer = layer;
    // The pair filter reads the layer from the object and layer() reads it from the description,
    // so both must change together.
    slot->object->setUserIndex2(layer);
    if (slot->enabled) {
        // Re-inserting rebuilds the body's pairs under its new layer.
        impl_->removeFromWorld(*slot);
        impl_->addToWorld(*slot);
        impl_->wake(*slot);
    }
    return true;
}

std::optional<Vector3> PhysicsWorld::position(BodyId id) const {
    const Impl::Slot* slot = impl_->find(id);
    if (!slot) return std::nullopt;
    return fromBt(slot->object->getWorldTransform().getOrigin());
}

std::optional<Quaternion> PhysicsWorld::rotation(BodyId id) const {
    const Impl::Slot* slot = impl_->find(id);
    if (!slot) return std::nullopt;
    return fromBt(slot->object->getWorldTransform().getRotation());
}

namespace {

// Places an object at once; a kinematic body's next step sees no motion.
void place(btCollisionWorld& world, btCollisionObject& object, const btTransform& pose) {
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    if (btRigidBody* body = btRigidBody::upcast(&object)) {
        // The inertia tensor in world axes depends on the body's orientation, so it has to follow
        // the new pose.
        body->updateInertiaTensor();
        // Static bodies stay asleep; kinematic bodies and triggers never sleep.
        if (!body->isStaticOrKinematicObject()) body->activate(true);
    }
    // Bounds of sleeping and static bodies are not refreshed by the step, so a placed one would
    // still be found at its old spot. A disabled body has no broadphase handle and gets new bounds
    // when it is inserted again.
    if (object.getBroadphaseHandle()) world.updateSingleAabb(&object);
}

}  // namespace

bool PhysicsWorld::setPosition(BodyId id, Vector3 position) {
    Impl::Slot* slot = impl_->find(id);
    if (!slot || !finite(position)) return false;
    btTransform pose = slot->object->getWorldTransform();
    pose.setOrigin(toBt(position));
    place(impl_->world, *slot->object, pose);
    return true;
}

bool PhysicsWorld::setRotation(BodyId id, Quaternion rotation) {
    Impl::Slot* slot = impl_->find(id);
    auto q = unit(rotation);
    if (!slot || !q) return false;
    btTransform pose = slot->object->getWorldTransform();
    pose.setRotation(toBt(*q));
    place(impl_->world, *slot->object, pose);
    return true;
}

bool PhysicsWorld::moveKinematic(BodyId id, Vector3 position, Quaternion rotation) {
    Impl::Slot* slot = impl_->find(id);
    auto q = unit(rotation);
    if (!slot || slot->desc.trigger || slot->desc.kind != BodyKind::Kinematic || !q ||
        !finite(position))
        return false;
    // Only the world transform changes; the interpolation transform keeps the old pose, and the
    // next step derives the velocity from the two. A move of 0.5 m with a dt of 0.02 s gives 25
    // m/s. Of several moves before one step, the last one counts.
    slot->object->setWorldTransform(btTransform(toBt(*q), toBt(position)));
    return true;
}

std::optional<Vector3> PhysicsWorld::linearVelocity(BodyId id) const {
    const Impl::Slot* slot = impl_->find(id);
    if (!slot) return std::nullopt;
    const btRigidBody* body = slot->body();
    return body ? fromBt(body->getLinearVelocity()) : Vector3{};
}

std::optional<Vector3> PhysicsWorld::angularVelocity(BodyId id) const {
    const Impl::Slot* slot = impl_->find(id);
    if (!slot) return std::nullopt;
    const btRigidBody* body = slot->body();
    return body ? fromBt(body->getAngularVelocity()) : Vector3{};
}

bool PhysicsWorld::setLinearVelocity(BodyId id, Vector3 velocity) {
    Impl::Slot* slot = impl_->find(id);
    btRigidBody* body = slot ? slot->body() : nullptr;
    // Triggers have no rigid body and are refused by the null test; static and kinematic bodies
    // are refused by their kind.
    if (!body || slot->desc.kind != BodyKind::Dynamic || !finite(velocity)) return false;
    body->setLinearVelocity(toBt(velocity));
    body->activate(true);
    return true;
}

bool PhysicsWorld::setAngularVelocity(BodyId id, Vector3 velocity) {
    Impl::Slot* slot = impl_->find(id);
    btRigidBody* body = slot ? slot->body() : nullptr;
    if (!body || slot->desc.kind != BodyKind::Dynamic || !finite(velocity)) return false;
    body->setAngularVelocity(toBt(velocity));
    body->activate(true);
    return true;
}

void PhysicsWorld::setLayerMatrix(const LayerMatrix& matrix) {
    if (matrix == impl_->matrix) return;
    impl_->matrix = matrix;
    // Pairs are filtered when they form, so every body is re-inserted to be judged again.
    for (Impl::Slot& slot : impl_->slots) {
        // Disabled slots need nothing here, because they meet the new matrix when setEnabled
        // inserts them.
        if (!slot.live || !slot.enabled) continue;
        impl_->removeFromWorld(slot);
        impl_->addToWorld(slot);
        impl_->wake(slot);
    }
}

const LayerMatrix& PhysicsWorld::layerMatrix() const { return impl_->matrix; }

bool PhysicsWorld::setGravity(Vector3 gravity) {
    if (!finite(gravity)) return false;
    impl_->world.setGravity(toBt(gravity));
    // The world only tells awake bodies; sleeping and disabled ones must hear it too.
    for (Impl::Slot& slot : impl_->slots) {
        btRigidBody* body = slot.live ? slot.body() : nullptr;
        if (!body || slot.desc.kind != BodyKind::Dynamic) continue;
        // Each dynamic body holds its own gravity, so it is set on the body as well as on the
        // world. Enabled ones are also woken, or a sleeping body would go on resting under the old
        // pull.
        body->setGravity(toBt(gravity));
        if (slot.enabled) body->activate(true);
    }
    return true;
}

Vector3 PhysicsWorld::gravity() const { return fromBt(impl_->world.getGravity()); }

bool PhysicsWorld::step(float dt) {
    if (!finite(dt) || dt <= 0) return false;
    // The queued exits become the start of this step's events, and the previous step's events land
    // in the pending list, which is then cleared. A refused dt returns before this, so both lists
    // survive it.
    impl_->events.swap(impl_->pendingExits);
    impl_->pendingExits.clear();
    // No substeps: one call is one step of exactly dt.
    impl_->world.stepSimulation(dt, 0, dt);
    // Bodies at rest move into the broadphase's tree of still ones one insertion at a time, which
    // leaves it lopsided after a scene loads (every wheel ray walks it): rebalanced whenever
    // its size has changed by a tenth.
    btDbvt& still = impl_->broadphase.m_sets[1];
    // With 200 leaves at the last rebalance the limit is 200 / 10 + 16 = 36, so the 37th leaf
    // gained or lost triggers a rebuild. The constant 16 keeps small trees from being rebuilt at
    // each little change.
    if (std::abs(still.m_leaves - impl_->stillLeavesBalanced) >
        impl_->stillLeavesBalanced / 10 + 16) {
        still.optimizeTopDown();
        impl_->stillLeavesBalanced = still.m_leaves;
    }
    impl_->queryTriggers();
    // Queued exits and freshly found events were appended separately, so they are sorted together
    // to give one order with exits first.
    std::sort(impl_->events.begin(), impl_->events.end(), eventBefore);
    return true;
}

// The reference stays tied to the live list, whose contents the next successful step replaces.
const std::vector<TriggerEvent>& PhysicsWorld::triggerEvents() const { return impl_->events; }

std::vector<BodyId> PhysicsWorld::overlapping(BodyId trigger) const {
    std::vector<BodyId> out;
    if (!impl_->find(trigger)) return out;
    // The pairs are sorted by trigger and then by other body, so the result comes out in handle
    // order. Bodies destroyed or disabled since the step are already gone from this list, though
    // their exits are still waiting.
    for (const Impl::Pair& p : impl_->inside) {
        if (p.first == trigger) out.push_back(p.second);
    }
    return out;
}

}  // namespace rodovia

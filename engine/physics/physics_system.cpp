/*
 * Keeps simulation bodies matched to scene objects. Each tracked object has one Entry, filed under
 * a serial that its bodies also carry as user value, so a body or trigger event leads back to its
 * object. Tracking only marks an entry dirty; the fixed step does the work in order: rebuild what
 * changed, place bodies from their objects, step the simulation, copy dynamic poses back, then
 * report triggers.
 */
#include "engine/physics/physics_system.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"

namespace rodovia {

PhysicsSystem::PhysicsSystem(const LayerMatrix& matrix) { physics_.setLayerMatrix(matrix); }

void PhysicsSystem::track(SceneObject& object) {
    // An object with several colliders arrives here once for each; the first call makes the entry
    // and later ones only mark it dirty again.
    auto [it, fresh] = serials_.try_emplace(&object, nextSerial_);
    if (fresh) {
        Entry& e = entries_[nextSerial_];
        e.object = &object;
        // Serials only grow, so appending keeps order_ sorted for the binary search in
        // onObjectDestroyed. The stored pointer requires that entries_ never moves its elements.
        order_.emplace_back(nextSerial_++, &e);
    }
    entries_.at(it->second).dirty = true;
    if (auto* rb = object.getComponent<RigidBody>()) rb->system_ = this;
}

BodyId PhysicsSystem::bodyOf(const SceneObject& object) const {
    // A null id means either an untracked object or one that has no solid body at present.
    auto it = serials_.find(&object);
    return it == serials_.end() ? BodyId{} : entries_.at(it->second).solid;
}

BodyId PhysicsSystem::triggerOf(const SceneObject& object) const {
    auto it = serials_.find(&object);
    return it == serials_.end() ? BodyId{} : entries_.at(it->second).trigger;
}

SceneObject* PhysicsSystem::objectOf(BodyId body) const {
    auto serial = physics_.userValue(body);
    // Going through the serial gives null for a body whose entry is gone, not a stale object
    // pointer.
    const Entry* e = serial ? entryOf(*serial) : nullptr;
    return e ? e->object : nullptr;
}

const PhysicsSystem::Entry* PhysicsSystem::entryOf(uint64_t serial) const {
    auto it = entries_.find(serial);
    return it == entries_.end() ? nullptr : &it->second;
}

PhysicsSystem::Params PhysicsSystem::paramsOf(const RigidBody* body) {
    Params p;
    if (!body) return p;
    p.kind = body->kind();
    p.mass = body->mass;
    p.drag = body->drag;
    p.angularDrag = body->angularDrag;
    p.friction = body->friction;
    p.restitution = body->restitution;
    return p;
}

// Cheap enough to ask every step: a component gone, a collider switched, a body field edited.
bool PhysicsSystem::changed(const Entry& e) const {
    // The reference empties when its component goes, so the flag remembers that there was one.
    if (e.hadRigidBody != static_cast<bool>(e.rigidBody)) return true;
    for (size_t i = 0; i < e.colliders.size(); ++i) {
        const ColliderComponent* c = e.colliders[i].get();
        if (!c || c->enabled != e.collidersEnabled[i]) return true;
    }
    return paramsOf(e.rigidBody.get()) != e.params;
}

void PhysicsSystem::removeBodies(Entry& e) {
    if (!e.solid.isNull()) physics_.destroyBody(e.solid);
    if (!e.trigger.isNull()) physics_.destroyBody(e.trigger);
    // Clearing the ids makes a second call harmless, and the RigidBody's copy is cleared too so
    // that it does not name a destroyed body.
    e.solid = {};
    e.trigger = {};
    if (RigidBody* rb = e.rigidBody.get()) rb->body_ = {};
}

void PhysicsSystem::rebuild(World& world, uint64_t serial, Entry& e) {
    SceneObject& o = *e.object;
    // A rebuilt dynamic body carries on at the speed it had.
    Vector3 velocity, spin;
    if (RigidBody* old = e.rigidBody.get()) {
        velocity = old->velocity();
        spin = old->angularVelocity();
    }
    removeBodies(e);

    e.rigidBody.reset(o.getComponent<RigidBody>());
    e.hadRigidBody = static_cast<bool>(e.rigidBody);
    e.colliders.clear();
    e.collidersEnabled.clear();
    // Disabled colliders are recorded as well, so that changed can notice one being switched on;
    // the shape loop below skips them.
    for (const auto& c : o.components()) {
        if (auto* collider = dynamic_cast<ColliderComponent*>(c.get())) {
            e.colliders.emplace_back(collider);
            e.collidersEnabled.push_back(collider->enabled);
        }
    }
    RigidBody* rb = e.rigidBody.get();
    if (rb) {
        rb->system_ = this;
        if (rb->body_.isNull()) {
            velocity = rb->pendingVelocity_;
            spin = rb->pendingAngularVelocity_;
        }
    }
    e.params = paramsOf(rb);
    // Cleared before the bodies are made: a failed creation is reported once and not tried again
    // until the entry is marked dirty or changed finds a difference.
    e.dirty = false;
    e.placedHierarchy = 0;  // new bodies are placed (and disabled if inactive) this step

    const Vector3 scale = o.transform.lossyScale();
    BodyDesc solid;
    BodyDesc trigger;
    trigger.trigger = true;
    // Emptied so that the descriptions hold this object's shapes and nothing else.
    solid.colliders.clear();
    trigger.colliders.clear();
    for (size_t i = 0; i < e.colliders.size(); ++i) {
        if (!e.collidersEnabled[i]) continue;
        const ColliderComponent& c = *e.colliders[i].get();
        (c.trigger() ? trigger : solid).colliders.push_back(c.shape(scale));
    }
    e.layer = o.layer;
    // The recorded poses equal those the bodies are made with, so placeBeforeStep sees no move to
    // apply to a new body.
    e.solidPosition = e.triggerPosition = o.transform.position();
    e.solidRotation = e.triggerRotation = o.transform.rotation();
    for (BodyDesc* d : {&solid, &trigger}) {
        d->layer = o.layer;
        d->userValue = serial;
        d->position = e.solidPosition;
        d->rotation = e.solidRotation;
    }
    // These settings go to the solid body alone; the trigger volume keeps the description's
    // defaults.
    solid.kind = e.params.kind;
    solid.mass = e.params.mass;
    solid.linearDamping = e.params.drag;
    solid.angularDamping = e.params.angularDrag;
    solid.friction = e.params.friction;
    solid.restitution = e.params.restitution;

    auto report = [&](const char* what, const std::string& error) {
        world.log().error(fmt::format("physics on '{}'{}: {}: {}", o.path(),
                                      o.id.empty() ? "" : " (id " + o.id + ")", what, error));
    };
    if (!solid.colliders.empty()) {
        auto made = physics_.createBody(solid);
        if (made) {
            e.solid = made.id;
        } else {
            report("body not made", made.error);
        }
    } else if (rb) {
        report("body not made", "the RigidBody has no enabled solid collider");
    }
    if (!trigger.colliders.empty()) {
        auto made = physics_.createBody(trigger);
        if (made) {
            e.trigger = made.id;
        } else {
            report("trigger volume not made", made.error);
        }
    }
    if (rb) {
        // When creation failed or no solid shape was enabled, this id is null.
        rb->body_ = e.solid;
        if (!e.solid.isNull() && e.params.kind == BodyKind::Dynamic) {
            physics_.setLinearVelocity(e.solid, velocity);
            physics_.setAngularVelocity(e.solid, spin);
        }
    }
    // Records the state the new bodies start in; placeBeforeStep, which runs next, disables them
    // if the object is inactive.
    e.enabled = true;
}

void PhysicsSystem::placeBeforeStep(Entry& e) {
    // A still body (static, or a trigger volume) whose object has not moved, and with no
    // active flag changed anywhere, stays as it is: most of a map's bodies, every step.
    const std::uint64_t hierarchy = SceneObject::hierarchyVersion();
    const std::uint32_t moves = e.object->transform.moves();
    // Objects of the other kinds go through the pose checks every step, which also carries their
    // trigger volumes along.
    const bool still = e.params.kind == BodyKind::Static;
    if (still && !e.dirty && e.placedMoves == moves && e.placedHierarchy == hierarchy &&
        e.object->layer == e.layer)
        return;
    e.placedMoves = moves;
    e.placedHierarchy = hierarchy;
    const bool active = e.object->activeInHierarchy();
    if (active != e.enabled) {
        e.enabled = active;
        if (!e.solid.isNull()) physics_.setEnabled(e.solid, active);
        if (!e.trigger.isNull()) physics_.setEnabled(e.trigger, active);
    }
    // Layer and pose changes of an inactive object wait: the recorded values stay old, so the
    // differences are found once it is active again.
    if (!active) return;
    if (e.object->layer != e.layer) {
        e.layer = e.object->layer;
        if (!e.solid.isNull()) physics_.setLayer(e.solid, e.layer);
        if (!e.trigger.isNull()) physics_.setLayer(e.trigger, e.layer);
    }
    const Vector3 p = e.object->transform.position();
    const Quaternion r = e.object->transform.rotation();
    if (!e.solid.isNull()) {
        // A kinematic body gets its target every step, moved or not. Other kinds are repositioned
        // only when the object differs from the recorded pose, so a dynamic body is left to the
        // simulation unless something else moved its object.
        if (e.params.kind == BodyKind::Kinematic) {
            physics_.moveKinematic(e.solid, p, r);
        } else if (p != e.solidPosition || r != e.solidRotation) {
            physics_.setPosition(e.solid, p);
            physics_.setRotation(e.solid, r);
        }
        e.solidPosition = p;
        e.solidRotation = r;
    }
    // The volume has its own recorded pose because takePoseAfterStep updates only the solid one.
    // On a dynamic object it therefore catches up before the next step.
    if (!e.trigger.isNull() && (p != e.triggerPosition || r != e.triggerRotation)) {
        physics_.setPosition(e.trigger, p);
        physics_.setRotation(e.trigger, r);
        e.triggerPosition = p;
        e.triggerRotation = r;
    }
}

void PhysicsSystem::takePoseAfterStep(Entry& e) {
    // Static and kinematic bodies take their pose from the object, so copying back is for dynamic
    // ones alone.
    if (e.solid.isNull() || !e.enabled || e.params.kind != BodyKind::Dynamic) return;
    Transform& t = e.object->transform;
    if (auto p = physics_.position(e.solid)) t.setPosition(*p);
    if (auto r = physics_.rotation(e.solid)) t.setRotation(*r);
    // Read back: under a parent the stored local pose may not give the same floats.
    e.solidPosition = t.position();
    e.solidRotation = t.rotation();
}

void PhysicsSystem::dispatchEvents(World& world) {
    // Hooks may add or change bodies (they take effect at the next step), and may even replace
    // the scene: both objects are looked up again before each call.
    eventScratch_ = physics_.triggerEvents();
    for (const TriggerEvent& ev : eventScratch_) {
        const bool enter = ev.phase == TriggerPhase::Enter;
        // Each event is told twice, first to the volume's object and then to the other one.
        for (bool volumeHears : {true, false}) {
            const Entry* volume = entryOf(ev.triggerUserValue);
            const Entry* other = entryOf(ev.otherUserValue);
            // An object with both a solid body and a trigger volume has one entry for both, so its
            // overlap with itself is dropped. Either entry may also have gone during an earlier
            // hook.
            if (!volume || !other || volume == other) break;
            SceneObject& a = *volume->object;
            SceneObject& b = *other->object;
            if (a.destroyed() || b.destroyed()) break;
            if (volumeHears) {
                world.dispatchTrigger(a, b, enter);
            } else {
                world.dispatchTrigger(b, a, enter);
            }
        }
    }
}

void PhysicsSystem::onFixedStep(World& world, float dt) {
    // By index: a body made on the way joins at the end and is placed in this same pass.
    for (size_t i = 0; i < order_.size(); ++i) {
        // The pair is copied, since order_ may reallocate if it grows during the pass and a
        // reference would dangle.
        auto [serial, e] = order_[i];
        if (e->dirty || changed(*e)) rebuild(world, serial, *e);
        placeBeforeStep(*e);
    }
    physics_.step(dt);
    for (auto [serial, e] : order_) takePoseAfterStep(*e);
    // Runs after the poses are copied back, so hooks see objects where this step left them.
    dispatchEvents(world);
}

void PhysicsSystem::onObjectDestroyed(World&, SceneObject& object) {
    auto it = serials_.find(&object);
    if (it == serials_.end()) return;
    auto e = entries_.find(it->second);
    // The body ids live in the entry, so the bodies must go before it is erased.
    removeBodies(e->second);
    const auto at =
        std::lower_bound(order_.begin(), order_.end(), it->second,
                         [](const auto& o, uint64_t serial) { return o.first < serial; });
    // Leaving the pair behind would give the next step a pointer to an erased entry.
    if (at != order_.end() && at->first == it->second) order_.erase(at);
    entries_.erase(e);
    // Erased last because the search above still reads the serial through this iterator.
    serials_.erase(it);
}

}  // namespace rodovia

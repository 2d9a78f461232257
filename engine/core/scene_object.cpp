/*
 * Keeps a scene object's place in the tree and its list of components. The parent pointer and the
 * parent's child list change together in setParent, which also bumps the class-wide version that
 * outdates the remembered active answers. A component attached here is handed to the World at once
 * if the object has one; otherwise World::adoptObject takes it up later.
 */
#include "engine/core/scene_object.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace rodovia {

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}

SceneObject::~SceneObject() { hierarchyChanged(); }

bool SceneObject::activeInHierarchy() const {
    const std::uint64_t version = hierarchyVersion_.load(std::memory_order_relaxed);
    // The remembered version starts at 0 and the shared one at 1, so the first call walks the
    // parents.
    if (cachedVersion_ == version) return cachedActive_;
    bool active = true;
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->active_) {
            active = false;
            break;
        }
    }
    cachedVersion_ = version;
    cachedActive_ = active;
    return active;
}

bool SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    // Under itself or its own descendant the hierarchy would loop.
    for (const SceneObject* p = parent; p; p = p->parent_) {
        if (p != this) continue;
        std::string message =
            parent == this ? fmt::format("setParent: '{}' cannot be its own parent", path())
                           : fmt::format("setParent: '{}' cannot go under '{}', its own descendant",
                                         path(), parent->path());
        if (world_) world_->log().error(message);
        return false;
    }
    if (parent == parent_) return true;
    // Read before parent_ changes: the world pose is worked out through the old parent, and the
    // setters below turn it into local values under the new one.
    Vector3 pos = transform.position();
    Quaternion rot = transform.rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    hierarchyChanged();
    if (parent_) parent_->children_.push_back(this);
    transform.markStale();
    if (keepWorld) {
        transform.setPosition(pos);
        transform.setRotation(rot);
    }
    return true;
}

std::string SceneObject::path() const {
    std::string p = name;
    for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

Component* SceneObject::getComponent(const TypeInfo& type) const {
    for (const auto& c : components_) {
        // Compares addresses, so a TypeInfo with equal contents at another address does not match.
        if (&c->type() == &type) return c.get();
    }
    return nullptr;
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& c = *component;
    components_.push_back(std::move(component));
    if (world_) world_->adopt(c);
    return c;
}

}  // namespace rodovia

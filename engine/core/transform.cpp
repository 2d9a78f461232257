/*
 * Converts between the local values a transform stores and its pose in the world. Setters given
 * world values turn them into local ones through the parent's pose, and each local write marks the
 * subtree stale. world() then recomputes on demand, asking the parent first.
 */
#include "engine/core/transform.h"

#include "engine/core/scene_object.h"

namespace rodovia {
namespace {

Vector3 divide(Vector3 a, Vector3 b) {
    // An axis with zero scale gives 0 instead of an infinity or a NaN.
    auto safe = [](float n, float d) { return d == 0 ? 0.0f : n / d; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}

}  // namespace

Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p ? &p->transform : nullptr;
}

void Transform::markStale() {
    if (stale_) return;  // everything below is stale already
    stale_ = true;
    // Counted when a fresh pose goes stale, so several writes between two reads count once.
    ++moves_;
    for (SceneObject* child : owner_.children()) child->transform.markStale();
}

const Transform::WorldPose& Transform::world() const {
    if (!stale_) return world_;
    if (const Transform* p = parent()) {
        // Refreshes the stale parents on the way up, which keeps a fresh transform from having a
        // stale parent.
        const WorldPose& up = p->world();
        // A local x of 3 under an unrotated parent at x 10 with scale 2 lands at 10 + 2 * 3 = 16.
        world_.position = up.position + up.rotation * scale(up.scale, localPosition.get());
        world_.rotation = up.rotation * localRotation.get();
        world_.scale = scale(up.scale, localScale.get());
    } else {
        world_ = {localPosition.get(), localRotation.get(), localScale.get()};
    }
    stale_ = false;
    return world_;
}

void Transform::setPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition = p ? p->inverseTransformPoint(world) : world;
}

void Transform::setRotation(Quaternion world) {
    const Transform* p = parent();
    localRotation = p ? (p->rotation().inverse() * world).normalized() : world.normalized();
}

Vector3 Transform::transformPoint(Vector3 p) const {
    const WorldPose& w = world();
    return w.position + w.rotation * scale(w.scale, p);
}

Vector3 Transform::inverseTransformPoint(Vector3 p) const {
    const WorldPose& w = world();
    return divide(w.rotation.inverse() * (p - w.position), w.scale);
}

void Transform::lookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (dir.sqrMagnitude() == 0) return;
    setRotation(Quaternion::lookRotation(dir, worldUp));
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::angleAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::rotate(Vector3 e, Space space) {
    Quaternion q = Quaternion::euler(e);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left.
        localRotation = (localRotation.get() * q).normalized();
    } else {
        setRotation(q * rotation());
    }
}

void Transform::translate(Vector3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

}  // namespace rodovia

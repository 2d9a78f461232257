#include "engine/core/transform.h"

#include "engine/core/scene_object.h"

namespace rodovia {
namespace {

Vector3 divide(Vector3 a, Vector3 b) {
    auto safe = [](float n, float d) { return d == 0 ? 0.0f : n / d; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}

}  // namespace

Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p ? &p->transform : nullptr;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition) : localPosition;
}

void Transform::setPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition = p ? p->inverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation : localRotation;
}

void Transform::setRotation(Quaternion world) {
    const Transform* p = parent();
    localRotation = p ? (p->rotation().inverse() * world).normalized() : world.normalized();
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? scale(p->lossyScale(), localScale) : localScale;
}

Vector3 Transform::transformPoint(Vector3 p) const {
    return position() + rotation() * scale(lossyScale(), p);
}

Vector3 Transform::inverseTransformPoint(Vector3 p) const {
    return divide(rotation().inverse() * (p - position()), lossyScale());
}

void Transform::lookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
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
        localRotation = (localRotation * q).normalized();
    } else {
        setRotation(q * rotation());
    }
}

void Transform::translate(Vector3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

}  // namespace rodovia

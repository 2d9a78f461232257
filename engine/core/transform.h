#pragma once
#include <cstdint>
// Position, rotation and scale of a scene object, local to its parent.
//
// The world pose is cached: writing a local value (or reparenting) marks the object and every
// object below it stale, and the next world query recomputes from the parent's cached pose.
// Invariant: a stale object has only stale descendants, so marking stops at one already stale.
#include "engine/math/quaternion.h"

namespace rodovia {

class SceneObject;
class Transform;

enum class Space { Self, World };

// A local value of a transform: reads like a T, and every write marks the world pose stale.
template <class T>
class LocalValue {
  public:
    LocalValue(Transform& owner, T value) : owner_(owner), value_(value) {}
    LocalValue(const LocalValue&) = delete;
    LocalValue& operator=(const LocalValue& other) { return *this = other.value_; }
    LocalValue& operator=(const T& value);

    operator const T&() const { return value_; }  // NOLINT(google-explicit-constructor)
    [[nodiscard]] const T& get() const { return value_; }
    const T* operator->() const { return &value_; }

  private:
    Transform& owner_;
    T value_;
};

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    LocalValue<Vector3> localPosition{*this, Vector3{}};
    LocalValue<Quaternion> localRotation{*this, Quaternion::identity()};
    LocalValue<Vector3> localScale{*this, Vector3::one()};

    [[nodiscard]] SceneObject& object() const { return owner_; }
    [[nodiscard]] Transform* parent() const;

    [[nodiscard]] Vector3 position() const { return world().position; }
    void setPosition(Vector3 world);
    [[nodiscard]] Quaternion rotation() const { return world().rotation; }
    void setRotation(Quaternion world);
    [[nodiscard]] Vector3 lossyScale() const { return world().scale; }

    [[nodiscard]] Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::euler(e)); }
    [[nodiscard]] Vector3 localEulerAngles() const { return localRotation.get().eulerAngles(); }
    void setLocalEulerAngles(Vector3 e) { localRotation = Quaternion::euler(e); }

    [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::forward(); }
    [[nodiscard]] Vector3 right() const { return rotation() * Vector3::right(); }
    [[nodiscard]] Vector3 up() const { return rotation() * Vector3::up(); }

    void lookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void rotateAround(Vector3 point, Vector3 axis, float degrees);
    void rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void translate(Vector3 delta, Space space = Space::Self);

    [[nodiscard]] Vector3 transformDirection(Vector3 d) const { return rotation() * d; }
    [[nodiscard]] Vector3 inverseTransformDirection(Vector3 d) const {
        return rotation().inverse() * d;
    }
    [[nodiscard]] Vector3 transformPoint(Vector3 p) const;
    [[nodiscard]] Vector3 inverseTransformPoint(Vector3 p) const;

    // Marks this world pose and every one below it stale (local writes and reparenting do).
    void markStale();
    // Grows whenever the world pose may have changed since it was last read: equal counts
    // mean an unmoved object, without comparing poses.
    [[nodiscard]] std::uint32_t moves() const { return moves_; }

  private:
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    const WorldPose& world() const;

    SceneObject& owner_;
    mutable WorldPose world_;
    mutable bool stale_ = true;
    std::uint32_t moves_ = 0;
};

template <class T>
LocalValue<T>& LocalValue<T>::operator=(const T& value) {
    value_ = value;
    owner_.markStale();
    return *this;
}

}  // namespace rodovia

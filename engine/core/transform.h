#pragma once
// Position, rotation and scale of a scene object, local to its parent.
#include "engine/math/quaternion.h"

namespace rodovia {

class SceneObject;

enum class Space { Self, World };

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::one();

    [[nodiscard]] SceneObject& object() const { return owner_; }
    [[nodiscard]] Transform* parent() const;

    [[nodiscard]] Vector3 position() const;
    void setPosition(Vector3 world);
    [[nodiscard]] Quaternion rotation() const;
    void setRotation(Quaternion world);
    [[nodiscard]] Vector3 lossyScale() const;

    [[nodiscard]] Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::euler(e)); }
    [[nodiscard]] Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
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

  private:
    SceneObject& owner_;
};

}  // namespace rodovia

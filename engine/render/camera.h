#pragma once
// A camera ("Camera" in scenes). The scene's main camera is the enabled, active camera tagged
// "MainCamera" that comes first in scene order.
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class World;

class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    int depth = 0;  // higher draws later, on top
    bool orthographic = false;
    float orthographicSize = 5;
    int cullingMask = -1;  // bit per layer
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

    static Camera* main(const World& world);

    static void reflect(TypeBuilder<Camera>& t) {
        FIELD(t, fieldOfView);
        FIELD(t, nearClipPlane);
        FIELD(t, farClipPlane);
        FIELD(t, depth);
        FIELD(t, orthographic);
        FIELD(t, orthographicSize);
        FIELD(t, cullingMask);
        FIELD(t, backgroundColor);
    }
};

}  // namespace rodovia

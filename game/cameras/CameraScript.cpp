#include "game/cameras/CameraScript.h"

#include "engine/core/scene_error.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace rodovia {

void CameraScript::onTick() {
    Input& in = input();
    Transform& self = transform();
    if (in.pointerHeld()) {
        self.rotateAround(target->transform.position(), self.up(), in.axis("Mouse X") * speed);
        self.rotateAround(target->transform.position(), self.right(),
                          -(speed * in.axis("Mouse Y")));
    }
    Camera* main = Camera::main(world());
    if (!main) throw SceneError("no main camera (an active camera tagged \"MainCamera\")");
    float f = main->fieldOfView;
    f = f - in.axis("Mouse ScroolWheel") * sensitivity;
    if (f < minFov) {
        f = minFov;
    } else if (f > maxFov) {
        f = maxFov;
    }
    main->fieldOfView = f;
}

}  // namespace rodovia

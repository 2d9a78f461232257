#pragma once
// Switches between three views: exactly one of Camera1, Camera2, Camera3 is active, chosen by
// the counter CamAtiva, applied every frame tick. A counter of 3 or more starts again at 0; a
// negative one leaves the views as they are.
//
// Scene fields: Camera1, Camera2, Camera3 (views 0, 1, 2), CamAtiva (default 0).
// Button operation: TrocarCam(Um) adds Um to the counter (1 steps to the next view).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class TrocaCam : public Component {
  public:
    Ref<SceneObject> Camera1;
    Ref<SceneObject> Camera2;
    Ref<SceneObject> Camera3;
    int CamAtiva = 0;

    void onTick() override;

    void TrocarCam(int Um);

    static void reflect(TypeBuilder<TrocaCam>& t) {
        FIELD(t, Camera1);
        FIELD(t, Camera2);
        FIELD(t, Camera3);
        FIELD(t, CamAtiva);
        OPERATION(t, TrocarCam);
    }
};

}  // namespace rodovia

#pragma once
// Keeps the minimap icons turned towards the minimap camera, world up as the up hint.
//
// Scene fields: icones, cameraMinimapa. Operation: GirarIcones (every frame).
#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class BillBoardIcones : public Component {
  public:
    Array<Ref<SceneObject>> icones;
    Ref<SceneObject> cameraMinimapa;

    void onTick() override { GirarIcones(); }

    void GirarIcones() {
        for (auto& icone : icones)
            icone->transform.lookAt(cameraMinimapa->transform.position(), Vector3::up());
    }

    static void reflect(TypeBuilder<BillBoardIcones>& t) {
        FIELD(t, icones);
        FIELD(t, cameraMinimapa);
        OPERATION(t, GirarIcones);
    }
};

}  // namespace rodovia

#pragma once
// A teleport volume: whatever body enters it, the player is moved to the target point.
// Only the position changes; orientation and motion stay.
//
// Scene fields: teleportTarget (where to), thePlayer (what moves).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class Teleporting : public Component {
  public:
    Ref<SceneObject> teleportTarget;
    Ref<SceneObject> thePlayer;

    void onTriggerEnter(SceneObject& other) override;

    static void reflect(TypeBuilder<Teleporting>& t) {
        FIELD(t, teleportTarget);
        FIELD(t, thePlayer);
    }
};

}  // namespace rodovia

#pragma once
// A panel shown while the body tagged "Player" is inside the volume; other bodies are ignored.
// The panel follows ToDentro at every frame tick.
//
// Scene fields: ToDentro, Canvas1 (the panel).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class OffCanvas : public Component {
  public:
    bool ToDentro = false;
    Ref<SceneObject> Canvas1;

    void onTriggerEnter(SceneObject& other) override;
    void onTriggerExit(SceneObject& other) override;
    void onTick() override;

    static void reflect(TypeBuilder<OffCanvas>& t) {
        FIELD(t, ToDentro);
        FIELD(t, Canvas1);
    }
};

}  // namespace rodovia

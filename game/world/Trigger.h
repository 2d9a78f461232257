#pragma once
// Shows an object while a body is inside the volume: any body entering shows it, any body
// leaving hides it (even with another still inside).
//
// Scene fields: Objeto.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class Trigger : public Component {
  public:
    Ref<SceneObject> Objeto;

    void onTriggerEnter(SceneObject& other) override;
    void onTriggerExit(SceneObject& other) override;

    static void reflect(TypeBuilder<Trigger>& t) { FIELD(t, Objeto); }
};

}  // namespace rodovia

#pragma once
// The trunk lid: the button on the first object named "Porta" toggles it open and closed, and
// the lid eases toward its pose every frame.
//
// Scene fields: RotacIncial (open pose), RotacFinal (closed pose, also at start), PortaMalas
// (the lid). The click handler is added at start.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class PortaMala : public Component {
  public:
    Vector3 RotacIncial;
    Vector3 RotacFinal;
    Ref<SceneObject> PortaMalas;

    void onStart() override;
    void onTick() override;

    static void reflect(TypeBuilder<PortaMala>& t) {
        FIELD(t, RotacIncial);
        FIELD(t, RotacFinal);
        FIELD(t, PortaMalas);
        FIELD(t, myButton);
        FIELD(t, isOpened);
    }

  private:
    void AbrirFecharPortaMalas();

    Ref<SceneObject> myButton;
    bool isOpened = false;
};

}  // namespace rodovia

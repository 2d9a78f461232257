#pragma once
// Three town buttons: each moves the target (the player's truck) to one town's location,
// position only.
//
// Scene fields: Target, TPLoc1, TPLoc2, TPLoc3. Button operations: City1, City2, City3.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class TP_Script : public Component {
  public:
    Ref<SceneObject> Target;
    Ref<SceneObject> TPLoc1;
    Ref<SceneObject> TPLoc2;
    Ref<SceneObject> TPLoc3;

    void City1() { city(TPLoc1); }
    void City2() { city(TPLoc2); }
    void City3() { city(TPLoc3); }

    static void reflect(TypeBuilder<TP_Script>& t) {
        FIELD(t, Target);
        FIELD(t, TPLoc1);
        FIELD(t, TPLoc2);
        FIELD(t, TPLoc3);
        OPERATION(t, City1);
        OPERATION(t, City2);
        OPERATION(t, City3);
    }

  private:
    void city(const Ref<SceneObject>& location);
};

}  // namespace rodovia

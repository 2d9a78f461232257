#pragma once
// A door on the object that carries this: its button toggles it, the door eases toward its
// pose, and a sound's volume follows the state at once. Both are forced every frame.
//
// Scene fields: aberto1 (cleared at start), yourButton, rotacAberto, rotacFechado, som,
// volumeFechado, volumeAberto. The click handler is added at start.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/meta/type_registry.h"
#include "engine/ui/button.h"

namespace rodovia {

class botaotest : public Component {
  public:
    bool aberto1 = false;
    Ref<Button> yourButton;
    Vector3 rotacAberto;
    Vector3 rotacFechado;
    Ref<AudioSource> som;
    float volumeFechado = 0;
    float volumeAberto = 0;

    void onStart() override;
    void onTick() override;

    static void reflect(TypeBuilder<botaotest>& t) {
        FIELD(t, aberto1);
        FIELD(t, yourButton);
        FIELD(t, rotacAberto);
        FIELD(t, rotacFechado);
        FIELD(t, som);
        FIELD(t, volumeFechado);
        FIELD(t, volumeAberto);
    }

  private:
    void TaskOnClick();
};

}  // namespace rodovia

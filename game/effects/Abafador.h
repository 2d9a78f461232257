#pragma once
// The muffler: its button toggles a sound between a muffled and a full volume, forced every
// frame (muffled at start).
//
// Scene fields: Audio, Botao, Volume1 (0.1, muffled), Volume2 (1). The click handler is added
// at start.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "engine/ui/button.h"

namespace rodovia {

class Abafador : public Component {
  public:
    Ref<AudioSource> Audio;
    Ref<Button> Botao;

  private:
    bool io = false;

  public:
    float Volume1 = 0.1f;
    float Volume2 = 1;

    void onStart() override;
    void onTick() override;

    static void reflect(TypeBuilder<Abafador>& t) {
        FIELD(t, Audio);
        FIELD(t, Botao);
        FIELD(t, io);
        FIELD(t, Volume1);
        FIELD(t, Volume2);
    }

  private:
    void Abafa();
};

}  // namespace rodovia

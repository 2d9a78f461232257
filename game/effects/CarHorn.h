#pragma once
// The horn: PlayHorn sounds the audio source on this object from its start (restarting a horn
// already sounding), stopHorn stops it.
//
// Button operations: PlayHorn, stopHorn.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class CarHorn : public Component {
  public:
    void onStart() override;
    void PlayHorn();
    void stopHorn();

    static void reflect(TypeBuilder<CarHorn>& t) {
        FIELD(t, aS);
        OPERATION(t, PlayHorn);
        OPERATION(t, stopHorn);
    }

  private:
    Ref<AudioSource> aS;
};

}  // namespace rodovia

#pragma once
// The close button of a full-screen advert ("AdOverlay" in scenes): shows `closeButton`, and
// `picture` (what the advert draws over the screen; optional) while an interstitial or rewarded
// advert covers the screen; Close() is what pressing it does.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class AdOverlay : public Component {
  public:
    Ref<SceneObject> closeButton;
    Ref<SceneObject> picture;

    void onTick() override;
    void Close();

    static void reflect(TypeBuilder<AdOverlay>& t) {
        FIELD(t, closeButton);
        FIELD(t, picture);
        OPERATION(t, Close);
    }
};

}  // namespace rodovia

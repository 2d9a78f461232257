#pragma once
// Dresses the drivable truck the way the player left it in the shops: the equipped wheel set
// when it is owned (or the stock set while there is none), the stickers of each family that are in
// use, the Px part and the spoiler while in use. Re-applied every frame from the game state store.
//
// Scene fields: Rodas (RodasPorConjunto objects per wheel set, set after set), RodasPadrao (the
// stock wheels),
// Adesivos, AdesivosP1, AdesivosP2, AdesivosP3 (one object per sticker design), Px, Aerofolio.
// Entries beyond what the store holds are left alone.
#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class AparenciaCaminhao : public Component {
  public:
    Array<Ref<SceneObject>> Rodas;
    int RodasPorConjunto = 4;
    Array<Ref<SceneObject>> RodasPadrao;
    Array<Ref<SceneObject>> Adesivos;
    Array<Ref<SceneObject>> AdesivosP1;
    Array<Ref<SceneObject>> AdesivosP2;
    Array<Ref<SceneObject>> AdesivosP3;
    Ref<SceneObject> Px;
    Ref<SceneObject> Aerofolio;

    void onTick() override;

    static void reflect(TypeBuilder<AparenciaCaminhao>& t) {
        FIELD(t, Rodas);
        FIELD(t, RodasPorConjunto);
        FIELD(t, RodasPadrao);
        FIELD(t, Adesivos);
        FIELD(t, AdesivosP1);
        FIELD(t, AdesivosP2);
        FIELD(t, AdesivosP3);
        FIELD(t, Px);
        FIELD(t, Aerofolio);
    }
};

}  // namespace rodovia

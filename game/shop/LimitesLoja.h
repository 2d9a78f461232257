#pragma once
// Keeps the shop's browsing within the items the scene has: hides a previous button at index 0
// and a next button at the last index, for the wheel sets and for sticker families P1..P3
// (the two screens leave those browse buttons alone).
//
// Scene fields: BotaoProximoRodas, BotaoAnteriorRodas, QuantidadeRodas (last wheel set, 14);
// Loja (the workshop), BotaoProximoP1..P3, BotaoAnteriorP1..P3, QuantidadeAdesivosP (8).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "game/shop/Oficina.h"

namespace rodovia {

class LimitesLoja : public Component {
  public:
    Ref<SceneObject> BotaoProximoRodas;
    Ref<SceneObject> BotaoAnteriorRodas;
    float QuantidadeRodas = 14;
    Ref<Oficina> Loja;
    Ref<SceneObject> BotaoProximoP1;
    Ref<SceneObject> BotaoAnteriorP1;
    Ref<SceneObject> BotaoProximoP2;
    Ref<SceneObject> BotaoAnteriorP2;
    Ref<SceneObject> BotaoProximoP3;
    Ref<SceneObject> BotaoAnteriorP3;
    float QuantidadeAdesivosP = 8;

    void onTick() override;

    static void reflect(TypeBuilder<LimitesLoja>& t);
};

}  // namespace rodovia

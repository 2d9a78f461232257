/*
 * Hides the browse buttons at both ends of the wheel list and of three sticker lists. It reads the
 * wheel index from DataGame and the sticker indexes from the Oficina, and changes none of them.
 */
#include "game/shop/LimitesLoja.h"

#include "engine/core/scene_object.h"
#include "game/state/DataGame.h"

namespace rodovia {
namespace {

// last is the highest index, not a count: with 8, the next button is hidden at index 8, the ninth
// entry.
void bound(int index, float last, const Ref<SceneObject>& previous, const Ref<SceneObject>& next) {
    previous->setActive(index != 0);
    next->setActive(last != static_cast<float>(index));
}

}  // namespace

void LimitesLoja::onTick() {
    bound(DataGame::RodasIndex, QuantidadeRodas, BotaoAnteriorRodas, BotaoProximoRodas);
    bound(Loja->IndexAdesivosP1, QuantidadeAdesivosP, BotaoAnteriorP1, BotaoProximoP1);
    bound(Loja->IndexAdesivosP2, QuantidadeAdesivosP, BotaoAnteriorP2, BotaoProximoP2);
    bound(Loja->IndexAdesivosP3, QuantidadeAdesivosP, BotaoAnteriorP3, BotaoProximoP3);
}

void LimitesLoja::reflect(TypeBuilder<LimitesLoja>& t) {
    FIELD(t, BotaoProximoRodas);
    FIELD(t, BotaoAnteriorRodas);
    FIELD(t, QuantidadeRodas);
    FIELD(t, Loja);
    FIELD(t, BotaoProximoP1);
    FIELD(t, BotaoAnteriorP1);
    FIELD(t, BotaoProximoP2);
    FIELD(t, BotaoAnteriorP2);
    FIELD(t, BotaoProximoP3);
    FIELD(t, BotaoAnteriorP3);
    FIELD(t, QuantidadeAdesivosP);
}

}  // namespace rodovia

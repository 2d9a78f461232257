#include "game/garage/AparenciaCaminhao.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "game/state/DataGame.h"

namespace rodovia {

namespace {

// Entry i of the objects is shown exactly when flag i is 1.0 (a yes in the store).
void showFlags(Array<Ref<SceneObject>>& objects, const Array<float>& flags) {
    const int n = std::min(objects.Length(), flags.Length());
    for (int i = 0; i < n; ++i) objects[i]->setActive(flags[i] == 1.0f);
}

}  // namespace

void AparenciaCaminhao::onTick() {
    // The first equipped set that is also owned wins (a set marked equipped but never bought
    // stays in the shop); the stock wheels show while there is none.
    const int per = std::max(RodasPorConjunto, 1);
    int equipped = -1;
    const int sets = std::min(DataGame::EquiparRodasFloat.Length(), DataGame::RodasFloat.Length());
    for (int k = 0; k < sets && equipped < 0; ++k) {
        if (DataGame::EquiparRodasFloat[k] == 1.0f && DataGame::RodasFloat[k] == 1.0f) equipped = k;
    }
    for (int i = 0; i < Rodas.Length(); ++i) Rodas[i]->setActive(i / per == equipped);
    for (int i = 0; i < RodasPadrao.Length(); ++i) RodasPadrao[i]->setActive(equipped < 0);
    showFlags(Adesivos, DataGame::UsarAdesivosFloat);
    showFlags(AdesivosP1, DataGame::UsarAdesivosP1Float);
    showFlags(AdesivosP2, DataGame::UsarAdesivosP2Float);
    showFlags(AdesivosP3, DataGame::UsarAdesivosP3Float);
    if (Px) Px->setActive(DataGame::UsarPxFloat[0] == 1.0f);
    if (Aerofolio) Aerofolio->setActive(DataGame::UsarAerofolioFloat[0] == 1.0f);
}

}  // namespace rodovia

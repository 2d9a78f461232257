/*
 * Stores the picked index, then has the GPS route from origem there.
 */
#include "game/navigation/SeletorDestino.h"

namespace rodovia {

void SeletorDestino::Escolher(int index) {
    const Ref<SceneObject>& destino = Destinos[index];
    Escolhido = index;
    gps->LigarGPS(origem, destino);
}

}  // namespace rodovia

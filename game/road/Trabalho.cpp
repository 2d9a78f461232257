/*
 * Pays for the held cargo and sets the cargo objects' visibility from IdCarga.
 */
#include "game/road/Trabalho.h"

#include "game/state/DataGame.h"

namespace rodovia {

void Trabalho::EntregarCarga() {
    // Ids start at 1 and prices at index 0, so cargo 3 pays ValorCargas[2]; without a job nothing
    // is paid.
    if (IdCarga < 1 || IdCarga > 7) return;
    DataGame::Dinheiro += ValorCargas[IdCarga - 1];
    // Clearing the id makes a second press pay nothing and lets onTick hide the cargo objects.
    IdCarga = 0;
}

void Trabalho::onTick() {
    for (int k = 1; k <= 7; ++k) {
        if (IdCarga == 0) {
            Cargas[k - 1]->setActive(false);
        } else if (IdCarga == k) {
            Cargas[k - 1]->setActive(true);
        }
    }
}

void Trabalho::reflect(TypeBuilder<Trabalho>& t) {
    FIELD(t, Cargas);
    FIELD(t, IdCarga);
    FIELD(t, ValorCargas);
    OPERATION(t, SetCarga1);
    OPERATION(t, SetCarga2);
    OPERATION(t, SetCarga3);
    OPERATION(t, SetCarga4);
    OPERATION(t, SetCarga5);
    OPERATION(t, SetCarga6);
    OPERATION(t, SetCarga7);
    OPERATION(t, EntregarCarga);
}

}  // namespace rodovia

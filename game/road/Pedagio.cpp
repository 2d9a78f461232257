/*
 * Charges the toll on the first call; PedagioPago then turns later calls away.
 */
#include "game/road/Pedagio.h"

#include "game/state/DataGame.h"

namespace rodovia {

void Pedagio::CobrarPedagio() {
    if (PedagioPago) return;
    PedagioPago = true;
    DataGame::Dinheiro -= ValorPedagio;
}

}  // namespace rodovia

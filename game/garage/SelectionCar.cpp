/*
 * Lets the player step through the trucks and start the chosen one. The step buttons only change
 * DataGame::TruckIndex, and onTick() brings models, vehicles and buttons into line with it.
 * Starting just activates the container, since the right vehicle inside is already selected.
 */
#include "game/garage/SelectionCar.h"

#include "engine/core/scene_object.h"
#include "engine/math/wrapping.h"
#include "game/state/DataGame.h"

namespace rodovia {

void SelectionCar::onTick() {
    // The selected entry is hidden and shown again at its own turn: every frame, on purpose.
    for (int i = 0; i < Veiculos.Length(); ++i) {
        Veiculos[i]->setActive(false);
        // With index 2, the pass at 0 hides 0 and shows 2, and the pass at 2 hides 2 and shows it
        // again. The index must be valid for the array.
        Veiculos[DataGame::TruckIndex]->setActive(true);
    }
    for (int i = 0; i < VeiculosProgramados.Length(); ++i) {
        VeiculosProgramados[i]->setActive(false);
        VeiculosProgramados[DataGame::TruckIndex]->setActive(true);
    }
    BotaoAnterior->setActive(DataGame::TruckIndex != 0);
    // QuantidadeVeiculos is compared as the last index, not a count: 19 for twenty trucks.
    BotaoProximo->setActive(QuantidadeVeiculos != static_cast<float>(DataGame::TruckIndex));
    // An index outside 0 to 19 matches no k and leaves the start buttons as they were.
    for (int k = 0; k < 20; ++k) {
        if (DataGame::TruckIndex != k) continue;
        for (int j = 0; j < 20; ++j) BotaoComeçar[j]->setActive(j == k);
    }
}

// Neither step checks a range; the ends are marked only by onTick() hiding a button.
void SelectionCar::Proximo() { DataGame::TruckIndex = wrappingAdd(DataGame::TruckIndex, 1); }

void SelectionCar::Anterior() { DataGame::TruckIndex = wrappingAdd(DataGame::TruckIndex, -1); }

void SelectionCar::começar() { CarrosProgramadosObject->setActive(true); }

void SelectionCar::reflect(TypeBuilder<SelectionCar>& t) {
    FIELD(t, BotaoProximo);
    FIELD(t, BotaoAnterior);
    FIELD(t, Veiculos);
    FIELD(t, VeiculosProgramados);
    FIELD(t, BotaoComeçar);
    FIELD(t, CarrosProgramadosObject);
    FIELD(t, QuantidadeVeiculos);
    OPERATION(t, Proximo);
    OPERATION(t, Anterior);
    OPERATION(t, Começar01);
    OPERATION(t, Começar02);
    OPERATION(t, Começar03);
    OPERATION(t, Começar04);
    OPERATION(t, Começar05);
    OPERATION(t, Começar06);
    OPERATION(t, Começar07);
    OPERATION(t, Começar08);
    OPERATION(t, Começar09);
    OPERATION(t, Começar10);
    OPERATION(t, Começar11);
    OPERATION(t, Começar12);
    OPERATION(t, Começar13);
    OPERATION(t, Começar14);
    OPERATION(t, Começar15);
    OPERATION(t, Começar16);
    OPERATION(t, Começar17);
    OPERATION(t, Começar18);
    OPERATION(t, Começar19);
    OPERATION(t, Começar20);
}

}  // namespace rodovia

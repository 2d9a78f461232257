/*
 * Sells trucks and shows whether the selected one can be started. A buy button only changes
 * DataGame; onTick() then writes ownership to the preferences, refreshes the bool mirror, sets the
 * latch in BoolsCars and switches the buttons, so a purchase reaches the screen at the next tick.
 */
#include "game/garage/BarBloqueio.h"

#include "engine/prefs/preference_store.h"
#include "engine/text/culture.h"
#include "game/state/DataGame.h"
#include "game/state/SaveKeys.h"

namespace rodovia {

// Only the selected truck can be bought. A balance equal to the price is enough: 500 in hand and a
// price of 500 leaves 0.
void BarBloqueio::comprar(int truck) {
    if (DataGame::TruckIndex != truck) return;
    if (DataGame::Dinheiro >= ValorVeiculos[truck]) {
        DataGame::TrucksFloat[truck] = 1.0f;
        DataGame::Dinheiro -= ValorVeiculos[truck];
    }
}

void BarBloqueio::onTick() {
    const auto& keys = saveKeys::trucks();
    // Saving and mirroring come before the range check, so they happen even when the selection is
    // out of range.
    for (int i = 0; i < 20; ++i) prefs().setFloat(keys[i], DataGame::TrucksFloat[i]);
    for (int i = 0; i < 20; ++i) DataGame::TrucksBool[i] = DataGame::TrucksFloat[i] == 1.0f;

    const int t = DataGame::TruckIndex;
    if (t < 0 || t > 19) return;
    ValorVeiculoUI->text = culture().currency(ValorVeiculos[t]);
    // The latch is set here but not cleared, so a truck whose entry is already true in the scene
    // can be started without a purchase.
    if (DataGame::TrucksBool[t]) BoolsCars[t] = true;
    if (BoolsCars[t]) {
        BlocksCar->setActive(false);
        for (int j = 0; j < 20; ++j) BotoesComecar[j]->setActive(j == t);
        for (int j = 0; j < 20; ++j) BotoesComprar[j]->setActive(false);
    } else {
        BlocksCar->setActive(true);
        for (int j = 0; j < 20; ++j) BotoesComecar[j]->setActive(false);
        for (int j = 0; j < 20; ++j) BotoesComprar[j]->setActive(j == t);
    }
}

void BarBloqueio::reflect(TypeBuilder<BarBloqueio>& t) {
    FIELD(t, BotoesComecar);
    FIELD(t, BotoesComprar);
    FIELD(t, BlocksCar);
    FIELD(t, BoolsCars);
    FIELD(t, ValorVeiculos);
    FIELD(t, ValorVeiculoUI);
    OPERATION(t, Comprar0);
    OPERATION(t, Comprar01);
    OPERATION(t, Comprar02);
    OPERATION(t, Comprar03);
    OPERATION(t, Comprar04);
    OPERATION(t, Comprar05);
    OPERATION(t, Comprar06);
    OPERATION(t, Comprar07);
    OPERATION(t, Comprar08);
    OPERATION(t, Comprar09);
    OPERATION(t, Comprar10);
    OPERATION(t, Comprar11);
    OPERATION(t, Comprar12);
    OPERATION(t, Comprar13);
    OPERATION(t, Comprar14);
    OPERATION(t, Comprar15);
    OPERATION(t, Comprar16);
    OPERATION(t, Comprar17);
    OPERATION(t, Comprar18);
    OPERATION(t, Comprar19);
}

}  // namespace rodovia

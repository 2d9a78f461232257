/*
 * Shows and saves the player's money on each tick. The key changes come after both, so they reach
 * the label and the store on the next tick.
 */
#include "game/road/Dinheiro.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/text/culture.h"
#include "game/state/DataGame.h"
#include "game/state/SaveKeys.h"

namespace rodovia {

void Dinheiro::onTick() {
    // Comes first so that the label and the saved value use the balance it leaves.
    DataGame::healMoney(log(), "shown by the wallet");
    DinheiroUI->text = culture().currency(DataGame::Dinheiro);
    prefs().setFloat(saveKeys::kMoney, DataGame::Dinheiro);
    if (input().keyDown("e")) DataGame::Dinheiro += 10000;
    if (input().keyDown("t")) DataGame::Dinheiro -= 10000;
}

void Dinheiro::MaisDinheiro() { DataGame::Dinheiro += 10000; }

}  // namespace rodovia

/*
 * The store holds the choice; each frame copies it into Layout, so assigning Layout directly does
 * not last.
 */
#include "game/flow/ControlesToque.h"

#include <algorithm>

#include "engine/prefs/preference_store.h"

namespace rodovia {

void ControlesToque::onTick() {
    Layout = prefs().getInt(kKey, 0);
    for (int k = 0; k < Botoes.Length(); ++k) Botoes[k]->selected = k == Layout;
}

void ControlesToque::Definir(int layout) {
    Layout = std::clamp(layout, 0, 1);
    prefs().setInt(kKey, Layout);
}

}  // namespace rodovia

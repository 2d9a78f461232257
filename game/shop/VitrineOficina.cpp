/*
 * Each tick takes the first active panel as the current tab, and that number then drives the tab
 * marks, the status label and the camera. itemOf collects index, price and flags for the tab from
 * the two shop components and the class-wide mirrors in DataGame, and showStatus turns them into
 * label words. Shop state is only read here; the one state kept between ticks is the camera's
 * glide.
 */
#include "game/shop/VitrineOficina.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/text/culture.h"
#include "game/state/DataGame.h"

namespace rodovia {

namespace {

// What the shop knows of the item on show in one tab.
struct Item {
    int index = 0, count = 1;
    const float* price = nullptr;  // null: not for sale
    bool owned = false, inUse = false;
    const char* inUseKey = "shop.inUse";
};

// An index outside the array counts as false. Wheel browsing needs this: set 7 is a valid
// selection, but the wheel flags have five entries.
template <class T>
bool at(const Array<T>& a, int i) {
    return i >= 0 && i < a.Length() && a[i];
}

Item itemOf(int tab, const Oficina& o, const SeleçaoRodas* rodas) {
    Item it;
    if (tab == 0) {
        it.index = DataGame::RodasIndex;
        it.count = 15;
        if (rodas && it.index >= 0 && it.index < rodas->ValorRodas.Length())
            it.price = &rodas->ValorRodas[it.index];
        it.owned = at(DataGame::RodasBool, it.index);
        it.inUse = at(DataGame::EquiparRodasBool, it.index);
        it.inUseKey = "shop.equipped";
        return it;
    }
    struct Family {
        const Array<float>& prices;
        int index;
        const Array<bool>& owned;
        const Array<bool>& inUse;
    };
    // The order must follow the tabs, since tab t reads entry t - 1: tab 3 gives the P2 family.
    // Only the index is copied; prices and flags are references.
    const Family families[] = {
        {o.ValorAdesivos, o.IndexAdesivos, DataGame::AdesivosBool, DataGame::UsarAdesivosBool},
        {o.ValorAdesivosP1, o.IndexAdesivosP1, DataGame::AdesivosP1Bool,
         DataGame::UsarAdesivosP1Bool},
        {o.ValorAdesivosP2, o.IndexAdesivosP2, DataGame::AdesivosP2Bool,
         DataGame::UsarAdesivosP2Bool},
        {o.ValorAdesivosP3, o.IndexAdesivosP3, DataGame::AdesivosP3Bool,
         DataGame::UsarAdesivosP3Bool},
    };
    if (tab >= 1 && tab <= 4) {
        const Family& f = families[tab - 1];
        it.index = f.index;
        it.count = 9;
        if (f.index >= 0 && f.index < f.prices.Length()) it.price = &f.prices[f.index];
        it.owned = at(f.owned, f.index);
        it.inUse = at(f.inUse, f.index);
        return it;
    }
    const bool px = tab == 5;
    it.index = px ? o.IndexPx : o.IndexAerofolio;
    // Just item 0 has a price; any other index ends up as not for sale.
    if (it.index == 0) it.price = px ? &o.ValorPx : &o.ValorAerofolio;
    it.owned = at(px ? DataGame::PxBool : DataGame::AerofolioBool, it.index);
    it.inUse = at(px ? DataGame::UsarPxBool : DataGame::UsarAerofolioBool, it.index);
    return it;
}

void say(TextLabel& label, std::string key, std::vector<std::string> args) {
    // The label is rebuilt only when key or arguments differ, so calling this every tick with an
    // unchanged item costs just the comparison.
    if (label.textKey != key || label.textArgs.vector() != args) {
        label.textKey = std::move(key);
        label.textArgs.vector() = std::move(args);
        label.applyWords();
    }
}

}  // namespace

void VitrineOficina::showStatus(int tab, TextLabel& label) const {
    const Item it = itemOf(tab, *Loja, Rodas.get());
    // In use wins over owned, and owned over the price. A price of 1500 becomes
    // "money:1500.000000".
    std::string state = it.inUse   ? "@" + std::string(it.inUseKey)
                        : it.owned ? std::string("@shop.owned")
                        : it.price ? "money:" + std::to_string(*it.price)
                                   : std::string("@shop.notForSale");
    say(label, "shop.item",
        {std::to_string(it.index + 1), std::to_string(it.count), std::move(state)});
}

void VitrineOficina::frame(int tab) {
    if (!Camera || tab >= Posicoes.Length() || tab >= Alvos.Length()) return;
    Transform& t = Camera->transform;
    // The step depends on elapsed time, not on frame count: with Rapidez 4 and 0.25 s, k is 1 -
    // e^-1, about 0.63 of the remaining way. The first call uses 1 and jumps straight to the
    // framing.
    const Vector3 goal = Posicoes[tab];
    // Glides by real time, so the framing moves while the game is paused too.
    const float k = placed_ ? 1 - std::exp(-Rapidez * world().time().unscaledDeltaTime) : 1.0f;
    t.setPosition(t.position() + (goal - t.position()) * k);
    target_ = placed_ ? target_ + (Alvos[tab] - target_) * k : Alvos[tab];
    t.lookAt(target_);
    placed_ = true;
}

void VitrineOficina::onTick() {
    int tab = -1;
    for (int i = 0; i < Paineis.Length(); ++i) {
        if (tab < 0 && Paineis[i] && Paineis[i]->activeSelf()) tab = i;
    }
    for (int i = 0; i < Abas.Length(); ++i) {
        if (Abas[i]) Abas[i]->selected = i == tab;
    }
    // With no panel open the marks are already cleared, and the camera stays where it is.
    if (tab < 0) return;
    if (Loja && tab < Estados.Length() && Estados[tab]) showStatus(tab, *Estados[tab]);
    frame(tab);
}

void VitrineOficina::reflect(TypeBuilder<VitrineOficina>& t) {
    FIELD(t, Abas);
    FIELD(t, Paineis);
    FIELD(t, Estados);
    FIELD(t, Loja);
    FIELD(t, Rodas);
    FIELD(t, Camera);
    FIELD(t, Posicoes);
    FIELD(t, Alvos);
    FIELD(t, Rapidez);
}

}  // namespace rodovia

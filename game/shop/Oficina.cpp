/*
 * Runs the workshop, where four sticker families and two extras are bought, used and previewed by
 * shared methods. familia(), px() and aerofolio() gather one group's fields and DataGame entries
 * into a view, and the other methods work on that view. Buying and using write 1.0 into float
 * entries; onTick saves those floats, derives the bools from them, then sets previews and buttons.
 * The use and leave methods read the bools, so they see a purchase only after the next tick.
 */
#include "game/shop/Oficina.h"

#include "engine/core/scene_object.h"
#include "engine/prefs/preference_store.h"
#include "game/state/DataGame.h"
#include "game/state/SaveKeys.h"

namespace rodovia {
namespace {

// A family has nine stickers, 0 to 8. With an index outside that range nothing is bought or used,
// and the buy and use buttons stay as they were.
bool sticker(int index) { return index >= 0 && index <= 8; }

// The browsed entry is hidden and shown again at its own turn, so it ends as the only one shown.
void preview(Array<Ref<SceneObject>>& objects, int index) {
    // With three objects and index 1, object 1 is shown in the first round, hidden and shown again
    // in the second, and left on in the third. index must be a valid position in objects.
    for (int i = 0; i < objects.Length(); ++i) {
        objects[i]->setActive(false);
        objects[index]->setActive(true);
    }
}

void showBuyOrUse(bool owned, const Ref<SceneObject>& buy, const Ref<SceneObject>& use) {
    buy->setActive(!owned);
    use->setActive(owned);
}

}  // namespace

// Gathers what belongs to sticker family f: 1 to 3 choose P1 to P3, and other numbers give the
// base family. The initialisers are positional, so each case must list its values in the same
// order.
Oficina::Familia Oficina::familia(int f) {
    using D = DataGame;
    switch (f) {
        case 1:
            return {AdesivosP1,           ValorAdesivosP1,   IndexAdesivosP1,
                    AdesivoBoolP1,        BotaoComprarAdvP1, BotaoUsarAdvP1,
                    D::AdesivosP1Float,   D::AdesivosP1Bool, D::UsarAdesivosP1Float,
                    D::UsarAdesivosP1Bool};
        case 2:
            return {AdesivosP2,           ValorAdesivosP2,   IndexAdesivosP2,
                    AdesivoBoolP2,        BotaoComprarAdvP2, BotaoUsarAdvP2,
                    D::AdesivosP2Float,   D::AdesivosP2Bool, D::UsarAdesivosP2Float,
                    D::UsarAdesivosP2Bool};
        case 3:
            return {AdesivosP3,           ValorAdesivosP3,   IndexAdesivosP3,
                    AdesivoBoolP3,        BotaoComprarAdvP3, BotaoUsarAdvP3,
                    D::AdesivosP3Float,   D::AdesivosP3Bool, D::UsarAdesivosP3Float,
                    D::UsarAdesivosP3Bool};
        default:
            return {Adesivos,           ValorAdesivos,   IndexAdesivos,
                    AdesivoBool,        BotaoComprarAdv, BotaoUsarAdv,
                    D::AdesivosFloat,   D::AdesivosBool, D::UsarAdesivosFloat,
                    D::UsarAdesivosBool};
    }
}

// The ownership and use floats are entry 0 of their DataGame arrays, while the matching bool
// arrays are passed whole and indexed by the methods that use them.
Oficina::Extra Oficina::px() {
    return {Px,
            ValorPx,
            IndexPx,
            PxBool,
            BotaoProximoPx,
            BotaoAnteriorPx,
            QuantidadePx,
            BotaoComprarPx,
            BotaoUsarPx,
            DataGame::PxFloat[0],
            DataGame::PxBool,
            DataGame::UsarPxFloat[0],
            DataGame::UsarPxBool};
}

// Must keep the same positional order as px(), because both results go through the same methods.
Oficina::Extra Oficina::aerofolio() {
    return {Aerofolio,
            ValorAerofolio,
            IndexAerofolio,
            AerofolioBool,
            BotaoProximoAerofolio,
            BotaoAnteriorAerofolio,
            QuantidadeAerofolio,
            BotaoComprarAero,
            BotaoUsarAero,
            DataGame::AerofolioFloat[0],
            DataGame::AerofolioBool,
            DataGame::UsarAerofolioFloat[0],
            DataGame::UsarAerofolioBool};
}

// The range check comes first because k then indexes the ownership and price arrays. The price
// test accepts an exact balance: 500 in hand and a price of 500 completes the sale and leaves 0.
void Oficina::comprarAdesivo(int f) {
    Familia fam = familia(f);
    const int k = fam.indice;
    if (!sticker(k)) return;
    // A sticker already owned is not sold twice.
    if (fam.possuiFloat[k] == 1.0f) return;
    if (DataGame::Dinheiro >= fam.valores[k]) {
        fam.possuiFloat[k] = 1.0f;
        DataGame::Dinheiro -= fam.valores[k];
    }
}

void Oficina::usarAdesivo(int f) {
    Familia fam = familia(f);
    const int k = fam.indice;
    // Ownership is read from the bool, which onTick refreshes. Other entries are not cleared, so
    // several stickers of one family can be in use together.
    if (sticker(k) && fam.possuiBool[k]) fam.usarFloat[k] = 1.0f;
}

void Oficina::sairAdesivo(int f) {
    Familia fam = familia(f);
    // Cleared so that onTick stops previewing this family and does not undo the visibility set on
    // the next line.
    fam.entrou = false;
    // Ends the preview: a sticker stays visible only if it is both owned and in use, so one that
    // was merely browsed disappears.
    for (int k = 0; k <= 8; ++k) fam.objetos[k]->setActive(fam.usarBool[k] && fam.possuiBool[k]);
}

// The view is const, yet the assignment below compiles because possuiFloat refers to the DataGame
// entry; const on the view does not protect what its members refer to.
void Oficina::comprarExtra(const Extra& e) {
    // Index 0 is the one position with a price and an ownership entry; at other positions nothing
    // is sold.
    if (e.indice != 0) return;
    if (e.possuiFloat == 1.0f) return;  // owned already: nothing to sell
    if (DataGame::Dinheiro >= e.valor) {
        e.possuiFloat = 1.0f;
        DataGame::Dinheiro -= e.valor;
    }
}

void Oficina::usarExtra(const Extra& e) {
    if (e.indice == 0 && e.possuiBool[0]) e.usarFloat = 1.0f;
}

void Oficina::sairExtra(const Extra& e) {
    e.entrou = false;
    e.objetos[0]->setActive(e.usarBool[0] && e.possuiBool[0]);
}

void Oficina::onTick() {
    // These views serve the whole tick. The order below matters: save the floats, derive the
    // bools, set the previews, then the buttons that depend on the bools.
    Familia fams[4] = {familia(0), familia(1), familia(2), familia(3)};
    Extra extras[2] = {px(), aerofolio()};
    Extra& p = extras[0];
    Extra& a = extras[1];

    PreferenceStore& store = prefs();
    for (int f = 0; f < 4; ++f) {
        const auto& owned = saveKeys::stickers(f);
        const auto& inUse = saveKeys::useStickers(f);
        // The same f picks the view and its save keys, so both numberings must agree. Saving on
        // each tick is why the buying and using methods do no saving themselves.
        for (int k = 0; k < 9; ++k) store.setFloat(owned[k], fams[f].possuiFloat[k]);
        for (int k = 0; k < 9; ++k) store.setFloat(inUse[k], fams[f].usarFloat[k]);
    }
    store.setFloat(saveKeys::kPx, p.possuiFloat);
    store.setFloat(saveKeys::kUsePx, p.usarFloat);
    store.setFloat(saveKeys::kSpoiler, a.possuiFloat);
    store.setFloat(saveKeys::kUseSpoiler, a.usarFloat);

    // The floats are the source and the bools are rebuilt from them, so a change made only to a
    // bool lasts until the next tick. Exactly 1.0 counts as owned.
    for (Familia& fam : fams) {
        for (int k = 0; k < 9; ++k) fam.possuiBool[k] = fam.possuiFloat[k] == 1.0f;
    }
    for (Extra& e : extras) e.possuiBool[0] = e.possuiFloat == 1.0f;
    for (Familia& fam : fams) {
        for (int k = 0; k < 9; ++k) fam.usarBool[k] = fam.usarFloat[k] == 1.0f;
    }
    for (Extra& e : extras) e.usarBool[0] = e.usarFloat == 1.0f;

    // Skipped once sairAdesivo has cleared entrou, so the stickers in use keep the visibility they
    // were given on leaving.
    for (Familia& fam : fams) {
        if (fam.entrou) preview(fam.objetos, fam.indice);
    }
    for (Extra& e : extras) {
        if (e.entrou) preview(e.objetos, e.indice);
    }

    // Only the base family's index has browse buttons among the fields.
    BotaoAnteriorAdesivos->setActive(IndexAdesivos != 0);
    // The quantity serves as the last index: with 8, the next button is hidden when the index is
    // 8.
    BotaoProximoAdesivos->setActive(QuantidadeAdesivos != static_cast<float>(IndexAdesivos));
    for (Extra& e : extras) {
        e.anterior->setActive(e.indice != 0);
        e.proximo->setActive(e.quantidade != static_cast<float>(e.indice));
    }

    // Uses the bools refreshed above, so a sticker bought since the last tick changes from its buy
    // button to its use button now.
    for (Familia& fam : fams) {
        if (sticker(fam.indice)) showBuyOrUse(fam.possuiBool[fam.indice], fam.comprar, fam.usar);
    }
    // The spoiler's buttons come before the Px part's.
    if (a.indice == 0) showBuyOrUse(a.possuiBool[0], a.comprar, a.usar);
    // Should both extras refer to the same button objects, this later call decides what they show.
    if (p.indice == 0) showBuyOrUse(p.possuiBool[0], p.comprar, p.usar);
}

// Lists the members that the type registry can reach by name; a new scene field or button
// operation needs its line here too.
void Oficina::reflect(TypeBuilder<Oficina>& t) {
    FIELD(t, ValorAdesivos);
    FIELD(t, ValorAdesivosP1);
    FIELD(t, ValorAdesivosP2);
    FIELD(t, ValorAdesivosP3);
    FIELD(t, ValorPx);
    FIELD(t, ValorAerofolio);
    FIELD(t, Adesivos);
    FIELD(t, AdesivosP1);
    FIELD(t, AdesivosP2);
    FIELD(t, AdesivosP3);
    FIELD(t, Px);
    FIELD(t, Aerofolio);
    FIELD(t, IndexAdesivos);
    FIELD(t, IndexAdesivosP1);
    FIELD(t, IndexAdesivosP2);
    FIELD(t, IndexAdesivosP3);
    FIELD(t, IndexPx);
    FIELD(t, IndexAerofolio);
    FIELD(t, BotaoProximoAdesivos);
    FIELD(t, BotaoAnteriorAdesivos);
    FIELD(t, BotaoProximoPx);
    FIELD(t, BotaoAnteriorPx);
    FIELD(t, BotaoProximoAerofolio);
    FIELD(t, BotaoAnteriorAerofolio);
    FIELD(t, QuantidadeAdesivos);
    FIELD(t, QuantidadePx);
    FIELD(t, QuantidadeAerofolio);
    FIELD(t, AdesivoBool);
    FIELD(t, AdesivoBoolP1);
    FIELD(t, AdesivoBoolP2);
    FIELD(t, AdesivoBoolP3);
    FIELD(t, PxBool);
    FIELD(t, AerofolioBool);
    FIELD(t, BotaoComprarAdv);
    FIELD(t, BotaoUsarAdv);
    FIELD(t, BotaoComprarAdvP1);
    FIELD(t, BotaoUsarAdvP1);
    FIELD(t, BotaoComprarAdvP2);
    FIELD(t, BotaoUsarAdvP2);
    FIELD(t, BotaoComprarAdvP3);
    FIELD(t, BotaoUsarAdvP3);
    FIELD(t, BotaoComprarPx);
    FIELD(t, BotaoUsarPx);
    FIELD(t, BotaoComprarAero);
    FIELD(t, BotaoUsarAero);
    // The same six operations are listed for each of the four families, then for the two extras.
    OPERATION(t, ComprarAdesivos);
    OPERATION(t, ComprarAdesivosP1);
    OPERATION(t, ComprarAdesivosP2);
    OPERATION(t, ComprarAdesivosP3);
    OPERATION(t, UsarAdesivos);
    OPERATION(t, UsarAdesivosP1);
    OPERATION(t, UsarAdesivosP2);
    OPERATION(t, UsarAdesivosP3);
    OPERATION(t, EntrarAdesivos);
    OPERATION(t, EntrarAdesivosP1);
    OPERATION(t, EntrarAdesivosP2);
    OPERATION(t, EntrarAdesivosP3);
    OPERATION(t, SairAdesivos);
    OPERATION(t, SairAdesivosP1);
    OPERATION(t, SairAdesivosP2);
    OPERATION(t, SairAdesivosP3);
    OPERATION(t, ProximoAdesivos);
    OPERATION(t, ProximoAdesivosP1);
    OPERATION(t, ProximoAdesivosP2);
    OPERATION(t, ProximoAdesivosP3);
    OPERATION(t, AnteriorAdesivos);
    OPERATION(t, AnteriorAdesivosP1);
    OPERATION(t, AnteriorAdesivosP2);
    OPERATION(t, AnteriorAdesivosP3);
    OPERATION(t, ComprarPx);
    OPERATION(t, ComprarAerofolio);
    OPERATION(t, UsarPx);
    OPERATION(t, UsarAerofolio);
    OPERATION(t, EntrarPx);
    OPERATION(t, EntrarAerofolio);
    OPERATION(t, SairPx);
    OPERATION(t, SairAerofolio);
    OPERATION(t, ProximoPx);
    OPERATION(t, ProximoAerofolio);
    OPERATION(t, AnteriorPx);
    OPERATION(t, AnteriorAerofolio);
}

}  // namespace rodovia

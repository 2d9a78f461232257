/*
 * Each frame picks at most one hint, hides the others and saves the bits that Dispensar sets.
 */
#include "game/flow/DicasIniciais.h"

#include "engine/core/scene_object.h"
#include "engine/prefs/preference_store.h"

namespace rodovia {

void DicasIniciais::onStart() { Vistas = prefs().getInt(kSaveKey, Vistas); }

void DicasIniciais::onTick() {
    shown_ = -1;
    // The limit of 31 keeps the shift clear of an int's sign bit.
    for (int i = 0; i < Dicas.Length() && i < 31 && shown_ < 0; ++i) {
        if (Vistas & (1 << i)) continue;
        const bool now = i >= Quando.Length() || !Quando[i] || Quando[i]->activeInHierarchy();
        if (now) shown_ = i;
    }
    for (int i = 0; i < Dicas.Length(); ++i) {
        if (Dicas[i]) Dicas[i]->setActive(i == shown_);
    }
    prefs().setInt(kSaveKey, Vistas);
}

void DicasIniciais::Dispensar() {
    if (shown_ < 0) return;
    // With hints 0 and 2 dismissed Vistas is 5; dismissing hint 1 makes it 7.
    Vistas |= 1 << shown_;
    if (Dicas[shown_]) Dicas[shown_]->setActive(false);
    shown_ = -1;
}

void DicasIniciais::reflect(TypeBuilder<DicasIniciais>& t) {
    FIELD(t, Dicas);
    FIELD(t, Quando);
    FIELD(t, Vistas);
    OPERATION(t, Dispensar);
}

}  // namespace rodovia

/*
 * Turns changes in the game state into queued toast messages. onStart copies the toll flags,
 * money, job, fuel warning and pump state, so nothing already true at the start is announced. On
 * each tick watch compares the present values with those copies, queues a message through say for
 * what changed and renews the copies. Only then does onTick count down and show the front of Fila.
 */
#include "game/road/Avisos.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/words.h"
#include "game/state/DataGame.h"

namespace rodovia {

namespace {

// std::to_string writes six decimals, so 50 becomes "money:50.000000".
std::string money(float amount) { return "money:" + std::to_string(amount); }

}  // namespace

void Avisos::onStart() {
    paid_.assign(static_cast<size_t>(Pedagios.Length()), false);
    for (int i = 0; i < Pedagios.Length(); ++i) paid_[static_cast<size_t>(i)] = Pedagios[i]->PedagioPago;
    money_ = DataGame::Dinheiro;
    cargo_ = Trabalhos->IdCarga;
    empty_ = Combustivel->AvisoAcabouGasolina->activeSelf();
    filling_ = Posto->Abastecendo;
}

void Avisos::say(const char* key, const std::vector<std::string>& args) {
    Fila.push_back(wordsFor(world(), key, args));
    // The countdown starts only for a message that enters an empty queue; one that joins behind
    // another must not lengthen the time of the one on show.
    if (Fila.size() == 1) Restante = Duracao;
}

void Avisos::watch() {
    const float spent = money_ - DataGame::Dinheiro;  // this frame's money out (negative: in)
    // Sums the tolls paid since the last tick, so that what remains of spent can be matched to a
    // fine or taken as the refuel bill.
    float explained = 0;
    for (int i = 0; i < Pedagios.Length(); ++i) {
        const bool paid = Pedagios[i]->PedagioPago;
        if (paid && !paid_[static_cast<size_t>(i)]) {
            say("hud.toast.toll", {money(Pedagios[i]->ValorPedagio)});
            explained += Pedagios[i]->ValorPedagio;
        }
        paid_[static_cast<size_t>(i)] = paid;
    }
    // A radar fines by taking its amount and showing its warning; nothing else takes that sum.
    const bool filled = filling_ && !Posto->Abastecendo;
    // With money going from 1000 to 850 and a toll of 50 paid, 100 remains, which matches a radar
    // with ValorMulta 100 and its warning on. The half-unit margin absorbs float rounding.
    if (spent - explained > 0.5f && !filled) {
        for (int i = 0; i < Radares.Length(); ++i) {
            const Radar& r = *Radares[i];
            if (r.AvisoMulta->activeSelf() && std::abs(spent - explained - r.ValorMulta) < 0.5f) {
                say("hud.toast.fine", {money(r.ValorMulta)});
                break;
            }
        }
    }
    const int cargo = Trabalhos->IdCarga;
    if (cargo != cargo_) {
        // Ids start at 1 and the arrays at 0. When the id drops to 0, the price comes from cargo_,
        // which still holds the previous job.
        if (cargo >= 1 && cargo <= NomesCargas.Length())
            say("hud.toast.cargo", {"@" + NomesCargas[cargo - 1]});
        else if (cargo == 0 && cargo_ >= 1)
            say("hud.toast.delivery", {money(Trabalhos->ValorCargas[cargo_ - 1])});
        cargo_ = cargo;
    }
    const bool empty = Combustivel->AvisoAcabouGasolina->activeSelf();
    if (empty && !empty_) say("hud.toast.outOfFuel");
    empty_ = empty;
    if (filled) say("hud.toast.refuel", {money(spent - explained)});
    filling_ = Posto->Abastecendo;
    money_ = DataGame::Dinheiro;
}

void Avisos::onTick() {
    watch();
    if (!Fila.empty()) {
        Restante -= time().deltaTime;
        if (Restante <= 0) {
            Fila.erase(Fila.begin());
            Restante = Fila.empty() ? 0 : Duracao;
        }
    }
    Mensagem->text = Fila.empty() ? std::string() : Fila.front();
}

}  // namespace rodovia

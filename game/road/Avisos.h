#pragma once
// Short messages on the road: a toast for each thing that happens to the player's money or
// truck (toll paid, fine and its amount, cargo taken, delivery paid, out of fuel, the refuel
// bill), in the player's language and currency, each shown for `Duracao` seconds, one after
// another. It only watches: the tolls' paid flags, the money, the job, the fuel warning and the
// pump, as they stand from one frame to the next.
//
// Scene fields: Mensagem (the toast's label), Duracao (seconds, 3.5), Pedagios, Radares,
// Trabalhos, NomesCargas (string-table keys of the seven cargoes), Combustivel (the Gasolina),
// Posto (the Abastecer). Run-time: Fila (the messages waiting, the shown one first), Restante
// (seconds left of the shown one).
#include <string>
#include <vector>

#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "engine/ui/text_label.h"
#include "game/road/Abastecer.h"
#include "game/road/Gasolina.h"
#include "game/road/Pedagio.h"
#include "game/road/Radar.h"
#include "game/road/Trabalho.h"

namespace rodovia {

class Avisos : public Component {
  public:
    Ref<TextLabel> Mensagem;
    float Duracao = 3.5f;
    Array<Ref<Pedagio>> Pedagios;
    Array<Ref<Radar>> Radares;
    Ref<Trabalho> Trabalhos;
    Array<std::string> NomesCargas;
    Ref<Gasolina> Combustivel;
    Ref<Abastecer> Posto;
    std::vector<std::string> Fila;
    float Restante = 0;

    void onStart() override;
    void onTick() override;

    static void reflect(TypeBuilder<Avisos>& t) {
        FIELD(t, Mensagem);
        FIELD(t, Duracao);
        FIELD(t, Pedagios);
        FIELD(t, Radares);
        FIELD(t, Trabalhos);
        FIELD(t, NomesCargas);
        FIELD(t, Combustivel);
        FIELD(t, Posto);
        FIELD(t, Fila);
        FIELD(t, Restante);
    }

  private:
    void say(const char* key, const std::vector<std::string>& args = {});
    void watch();
    std::vector<bool> paid_;
    float money_ = 0;
    int cargo_ = 0;
    bool empty_ = false;
    bool filling_ = false;
};

}  // namespace rodovia

#pragma once
// Jobs with a destination: each cargo button of a depot also calls Aceitar(depot) with the depot
// the cargo goes to, which notes it and sets the GPS route there (the destination selector's
// entry for that depot). Each frame the deliver buttons are shown only at that destination
// while a job is held, so a cargo cannot be delivered where it was taken. The job itself
// (which cargo, its pay, the delivery) stays Trabalho's.
//
// Scene fields: Trabalhos (the Trabalho), Seletor (the SeletorDestino), Entregar (the deliver
// button of each depot, depot 0 first), EntradaDoDeposito (the selector's entry of each depot),
// Destino (run-time: the current job's depot, -1 none). Operation: Aceitar(depot).
#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "game/navigation/SeletorDestino.h"
#include "game/road/Trabalho.h"

namespace rodovia {

class Entregas : public Component {
  public:
    Ref<Trabalho> Trabalhos;
    Ref<SeletorDestino> Seletor;
    Array<Ref<SceneObject>> Entregar;
    Array<int> EntradaDoDeposito;
    int Destino = -1;

    void Aceitar(int depot) {
        Destino = depot;
        Seletor->Escolher(EntradaDoDeposito[depot]);
    }

    void onTick() override {
        if (Trabalhos->IdCarga == 0) Destino = -1;
        for (int d = 0; d < Entregar.Length(); ++d)
            Entregar[d]->setActive(Trabalhos->IdCarga != 0 && Destino == d);
    }

    static void reflect(TypeBuilder<Entregas>& t) {
        FIELD(t, Trabalhos);
        FIELD(t, Seletor);
        FIELD(t, Entregar);
        FIELD(t, EntradaDoDeposito);
        FIELD(t, Destino);
        OPERATION(t, Aceitar);
    }
};

}  // namespace rodovia

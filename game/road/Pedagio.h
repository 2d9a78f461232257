#pragma once
// The toll booth: the pay button takes the toll once and remembers it is paid; a paid toll is
// not charged again in the same scene run (the barrier opens for every later passage anyway).
//
// Scene fields: ValorPedagio (the toll), PedagioPago (paid). Button operation: CobrarPedagio.
#include "engine/core/component.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class Pedagio : public Component {
  public:
    float ValorPedagio = 0;
    bool PedagioPago = false;

    void CobrarPedagio();

    static void reflect(TypeBuilder<Pedagio>& t) {
        FIELD(t, ValorPedagio);
        FIELD(t, PedagioPago);
        OPERATION(t, CobrarPedagio);
    }
};

}  // namespace rodovia

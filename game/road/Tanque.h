#pragma once
// The fuel tank as the truck feels it: while the fuel gauge is off (the tank ran dry) the
// engine gives no drive, so the truck coasts, steers and brakes but cannot pull away; while the
// pump is filling it the truck is held where it stands. The gauge's and the pump's own rules
// are theirs (Gasolina, Abastecer); this only reads their state each physics tick.
//
// Scene fields: Combustivel (the fuel gauge), Posto (the pump's Abastecer), Veiculo (the truck's
// VehicleController).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "engine/physics/vehicle_controller.h"
#include "game/road/Abastecer.h"
#include "game/road/Gasolina.h"

namespace rodovia {

class Tanque : public Component {
  public:
    Ref<Gasolina> Combustivel;
    Ref<Abastecer> Posto;
    Ref<VehicleController> Veiculo;

    void onPhysicsTick() override {
        VehicleController& truck = *Veiculo;
        truck.engineOn = Combustivel->enabled;
        truck.holdBrakes = Posto->enabled && Posto->Abastecendo;
    }

    static void reflect(TypeBuilder<Tanque>& t) {
        FIELD(t, Combustivel);
        FIELD(t, Posto);
        FIELD(t, Veiculo);
    }
};

}  // namespace rodovia

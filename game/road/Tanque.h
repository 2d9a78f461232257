#pragma once
// The fuel tank as the truck feels it: while the fuel gauge is off (the tank ran dry) the
// engine gives no drive, so the truck coasts, steers and brakes but cannot pull away; while the
// pump is filling it the truck is held where it stands and the clock runs AceleraTempo times
// faster, so a tank that lasts minutes of driving fills in seconds (the road's traffic speeds
// past, as in a time lapse). The gauge's and the pump's own rules are theirs (Gasolina,
// Abastecer); this only reads their state.
//
// Scene fields: Combustivel (the fuel gauge), Posto (the pump's Abastecer), Veiculo (the truck's
// VehicleController), AceleraTempo (the clock's factor while filling; 1 for none).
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
    float AceleraTempo = 1;

    void onPhysicsTick() override {
        VehicleController& truck = *Veiculo;
        truck.engineOn = Combustivel->enabled;
        truck.holdBrakes = filling();
    }

    // After every tick, so the frame that completes the fill asks for no more.
    void onLateTick() override;

    [[nodiscard]] bool filling() const { return Posto->enabled && Posto->Abastecendo; }

    static void reflect(TypeBuilder<Tanque>& t) {
        FIELD(t, Combustivel);
        FIELD(t, Posto);
        FIELD(t, Veiculo);
        FIELD(t, AceleraTempo);
    }
};

}  // namespace rodovia

#include "game/road/Abastecer.h"

#include "engine/core/scene_error.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/text/culture.h"
#include "game/road/Gasolina.h"
#include "game/state/DataGame.h"

namespace rodovia {

namespace {
// The bill was tuned at 60 frames per second: one sixth of the unit price per frame there. It
// counts the clock without its fast-forward: the time lapse at the pump skips minutes of
// filling, and those are not billed.
constexpr float kBillFramesPerSecond = 60.0f;
}  // namespace

void Abastecer::onTick() {
    Gasolina& gauge = *Script;
    ValorCombustivel->text = culture().currency(gauge.PrecoLitro);
    TotalCombustivel->text = culture().currency(gauge.PrecoTotal);
    const float dt = time().deltaTime;
    if (Abastecendo) {
        gauge.GasolinaTruck += dt * gauge.Velocidade;
        gauge.PrecoTotal +=
            gauge.PrecoLitro / 6 * (time().deltaTimeWithoutFastForward() * kBillFramesPerSecond);
    }
    if (gauge.GasolinaUI->value() == 100) {
        Abastecendo = false;
        DataGame::Dinheiro -= gauge.PrecoTotal;
        enabled = false;
        auto* fuel = gauge.gameObject().getComponent<Gasolina>();
        if (!fuel) throw SceneError("Script's object has no Gasolina");
        fuel->enabled = true;
        gauge.PrecoTotal = 0;
    }
    gauge.GasolinaUI->setValue(gauge.GasolinaTruck);
}

void Abastecer::reflect(TypeBuilder<Abastecer>& t) {
    FIELD(t, Script);
    FIELD(t, Abastecendo);
    FIELD(t, ValorCombustivel);
    FIELD(t, TotalCombustivel);
    OPERATION(t, AbastecerTruck);
}

}  // namespace rodovia

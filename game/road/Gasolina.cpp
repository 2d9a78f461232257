/*
 * Drains the tank while this component is enabled. On an empty gauge it enables the Abastecer on
 * Script's object, which enables this component again after the fill.
 */
#include "game/road/Gasolina.h"

#include "engine/core/scene_error.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/road/Abastecer.h"

namespace rodovia {

void Gasolina::onTick() {
    GasolinaTruck -= time().deltaTime * Velocidade;
    GasolinaUI->setValue(GasolinaTruck);
    if (GasolinaUI->value() != 0) {
        AvisoAcabouGasolina->setActive(false);
        return;
    }
    AvisoAcabouGasolina->setActive(true);
    // Filling adds to this level, so it starts from zero and not from the small negative value the
    // last subtraction can leave.
    GasolinaTruck = 0;
    enabled = false;
    auto* station = Script->gameObject().getComponent<Abastecer>();
    if (!station) throw SceneError("Script's object has no Abastecer");
    station->enabled = true;
}

void Gasolina::reflect(TypeBuilder<Gasolina>& t) {
    FIELD(t, GasolinaTruck);
    FIELD(t, Velocidade);
    FIELD(t, PrecoLitro);
    FIELD(t, PrecoTotal);
    FIELD(t, GasolinaUI);
    FIELD(t, AvisoAcabouGasolina);
    FIELD(t, Script);
}

}  // namespace rodovia

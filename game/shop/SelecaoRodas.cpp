#include "game/shop/SelecaoRodas.h"

#include "engine/core/scene_error.h"
#include "engine/core/scene_object.h"
#include "engine/math/wrapping.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "game/state/DataGame.h"
#include "game/state/SaveKeys.h"

namespace rodovia {
namespace {

Button& buttonOn(const Ref<SceneObject>& object, const char* field) {
    Button* b = object->getComponent<Button>();
    if (!b)
        throw SceneError(std::string(field) + ": object '" + object->path() + "' has no Button");
    return *b;
}

}  // namespace

void SeleçaoRodas::onStart() {
    buttonOn(BotaoProximo, "BotaoProximo").addListener([this] { Proximo(); });
    buttonOn(BotaoAnterior, "BotaoAnterior").addListener([this] { Anterior(); });
}

void SeleçaoRodas::Proximo() { DataGame::RodasIndex = wrappingAdd(DataGame::RodasIndex, 1); }

void SeleçaoRodas::Anterior() { DataGame::RodasIndex = wrappingAdd(DataGame::RodasIndex, -1); }

void SeleçaoRodas::onTick() {
    const auto& owned = saveKeys::wheels();
    const auto& equipped = saveKeys::equipWheels();
    for (int k = 0; k < 5; ++k) prefs().setFloat(owned[k], DataGame::RodasFloat[k]);
    for (int k = 0; k < 5; ++k) prefs().setFloat(equipped[k], DataGame::EquiparRodasFloat[k]);

    // The selected entry is hidden and shown again at its own turn: every frame, on purpose.
    const int m = DataGame::RodasIndex;
    for (int i = 0; i < Rodas.Length(); ++i) {
        Rodas[i]->setActive(false);
        Rodas[m]->setActive(true);
    }

    for (int k = 0; k < 5; ++k) DataGame::RodasBool[k] = DataGame::RodasFloat[k] == 1.0f;
    for (int k = 0; k < 5; ++k)
        DataGame::EquiparRodasBool[k] = DataGame::EquiparRodasFloat[k] == 1.0f;

    if (m == 0) {
        for (int i = 0; i < 4; ++i) Rodas[i]->setActive(true);
    } else if (m >= 1 && m <= 14) {
        for (int i = 0; i < 4; ++i) Rodas[4 * m + i]->setActive(true);
        Rodas[m]->setActive(false);  // step two's leftover; set m's own wheels start at 4m
    }
}

void SeleçaoRodas::Comprar() {
    const int k = DataGame::RodasIndex;
    if (k >= 0 && k <= 4) {
        // A set already owned is not sold twice, and it is no shortage of money either.
        if (DataGame::RodasFloat[k] == 1.0f) return;
        if (DataGame::Dinheiro >= ValorRodas[k]) {
            DataGame::RodasFloat[k] = 1.0f;
            DataGame::Dinheiro -= ValorRodas[k];
            return;
        }
    }
    DinheiroInsuficiente->setActive(true);
}

void SeleçaoRodas::Equipar() {
    // Reads the mirror: the equipped state as of the last frame tick.
    for (int k = 0; k < 5; ++k) {
        const bool equip = k == DataGame::RodasIndex && !DataGame::EquiparRodasBool[k];
        DataGame::EquiparRodasFloat[k] = equip ? 1.0f : 0.0f;
    }
}

void SeleçaoRodas::reflect(TypeBuilder<SeleçaoRodas>& t) {
    FIELD(t, Rodas);
    FIELD(t, BotaoComprar);
    FIELD(t, BotaoEquipar);
    FIELD(t, ValorRodas);
    FIELD(t, ComprarItem);
    FIELD(t, DinheiroInsuficiente);
    FIELD(t, BotaoProximo);
    FIELD(t, BotaoAnterior);
    OPERATION(t, Comprar);
    OPERATION(t, Equipar);
}

}  // namespace rodovia

/*
 * Keeps the selected truck's card up to date on every tick. The words come from text keys and the
 * figures from a vehicle table that is loaded on the first tick with a valid selection and then
 * kept. Ownership is read from the purchase bar's latches, not from DataGame.
 */
#include "game/garage/FichaCaminhao.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/text/culture.h"
#include "engine/vehicle/vehicle_table.h"
#include "game/state/DataGame.h"

namespace rodovia {

namespace {
constexpr float kCvPerKw = 1.35962f;  // metric horsepower, as truck makers quote it
}

// Defined here, where VehicleTable is a complete type; the header only declares it.
FichaCaminhao::FichaCaminhao() = default;
FichaCaminhao::~FichaCaminhao() = default;

// Touches the label only when its key or arguments differ, so an unchanged card does not reapply
// its words every frame.
void FichaCaminhao::say(TextLabel& label, std::string key, std::vector<std::string> args) {
    if (label.textKey != key || label.textArgs.vector() != args) {
        label.textKey = std::move(key);
        label.textArgs.vector() = std::move(args);
        label.applyWords();
    }
}

void FichaCaminhao::onTick() {
    const int t = DataGame::TruckIndex;
    if (t < 0 || t >= Modelos.Length()) return;
    // A failed load sets reported_, which stops further attempts and keeps the error from being
    // logged every frame.
    if (!table_ && !reported_) {
        auto loaded = VehicleTable::loadFile(world().assetsDir() + "/" + Tabela);
        if (loaded) {
            table_ = std::make_shared<const VehicleTable>(std::move(*loaded.table));
        } else {
            log().error("FichaCaminhao: " + loaded.error);
            reported_ = true;
        }
    }
    if (Nome) say(*Nome, "truck." + std::to_string(t));
    // With no table or no entry for the model, the class and figures keep their last words; the
    // name is already set.
    const VehicleSpec* spec = table_ ? table_->find(Modelos[t]) : nullptr;
    if (spec) {
        const Culture& c = world().culture();
        if (Classe) say(*Classe, "truck.class." + spec->vehicleClass);
        if (Ficha) {
            // For example, 300 kW gives 407.9 and is shown as 408, and a mass of 7500 becomes 7.5.
            say(*Ficha, "garage.stats",
                {c.fixedDecimals(spec->engine.powerKw * kCvPerKw, 0),
                 c.fixedDecimals(spec->topSpeedKmh, 0), c.fixedDecimals(spec->mass / 1000, 1)});
        }
    }
    // Owned once the bar offers the truck to drive; the price is shown until then.
    const bool owned = Barra && t < Barra->BoolsCars.Length() && Barra->BoolsCars[t];
    // Without a bar, or past the end of its latches, the truck counts as not owned and the price
    // stays up.
    if (Preco) Preco->setActive(!owned);
    if (Possuido) Possuido->setActive(owned);
}

void FichaCaminhao::reflect(TypeBuilder<FichaCaminhao>& t) {
    FIELD(t, Nome);
    FIELD(t, Classe);
    FIELD(t, Ficha);
    FIELD(t, Preco);
    FIELD(t, Possuido);
    FIELD(t, Barra);
    FIELD(t, Modelos);
    FIELD(t, Tabela);
}

}  // namespace rodovia

/*
 * Binds the class-wide progress fields to the preference store through one table of key texts and
 * slot addresses. The table is built on the first saveKeys() call, and the start hook walks it to
 * load or create each key, then mends the money. Since the table holds raw pointers into the key
 * texts and the arrays' storage, neither may be reallocated afterwards.
 */
#include "game/state/DataGame.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"

namespace rodovia {
namespace {

// Key texts live as long as the table: built once, never moved.
std::vector<std::string>& keyTexts() {
    static std::vector<std::string> texts;
    return texts;
}

std::vector<DataGame::SaveKey> buildKeys() {
    std::vector<std::string>& texts = keyTexts();
    std::vector<std::pair<std::string, float*>> floats;
    // Binds one numbered key to each entry: "Roda" with five values gives "Roda0" to "Roda4", each
    // with the address of its own element.
    auto family = [&](const std::string& prefix, Array<float>& values) {
        for (int i = 0; i < values.Length(); ++i)
            floats.emplace_back(prefix + std::to_string(i), &values[i]);
    };
    family("Truck", DataGame::TrucksFloat);
    family("Roda", DataGame::RodasFloat);
    family("EquiparRoda", DataGame::EquiparRodasFloat);
    // These two owned keys carry no number, so they bypass the helper, which would append a 0.
    floats.emplace_back("Aerofolio", &DataGame::AerofolioFloat[0]);
    floats.emplace_back("Px", &DataGame::PxFloat[0]);
    family("Adesivo", DataGame::AdesivosFloat);
    family("UsarAdesivo", DataGame::UsarAdesivosFloat);
    family("UsarPx", DataGame::UsarPxFloat);
    family("UsarAerofolio", DataGame::UsarAerofolioFloat);
    family("AdesivoP01", DataGame::AdesivosP1Float);
    family("UsarAdesivoP01", DataGame::UsarAdesivosP1Float);
    family("AdesivoP02", DataGame::AdesivosP2Float);
    family("UsarAdesivoP02", DataGame::UsarAdesivosP2Float);
    family("AdesivoP03", DataGame::AdesivosP3Float);
    family("UsarAdesivoP03", DataGame::UsarAdesivosP3Float);

    // All texts go in before any c_str() is taken below. Growing the vector later could move the
    // strings and leave the table with dangling pointers.
    texts.clear();
    texts.reserve(floats.size() + 2);
    texts.emplace_back("Rodas");
    texts.emplace_back("Dinheiro");
    for (auto& f : floats) texts.push_back(f.first);

    std::vector<DataGame::SaveKey> keys;
    keys.push_back({texts[0].c_str(), &DataGame::RodasIndex, nullptr});
    keys.push_back({texts[1].c_str(), nullptr, &DataGame::Dinheiro});
    // The two leading texts shift the rest by two: floats[0], "Truck0", has its text at texts[2].
    // With 106 float entries the table comes to 108 keys.
    for (size_t i = 0; i < floats.size(); ++i)
        keys.push_back({texts[i + 2].c_str(), nullptr, floats[i].second});
    return keys;
}

}  // namespace

const std::vector<DataGame::SaveKey>& DataGame::saveKeys() {
    static const std::vector<SaveKey> keys = buildKeys();
    return keys;
}

// Resets memory only: the preference store is untouched, so a later start hook loads any saved
// values back over these zeros.
void DataGame::initialiseClass() {
    Dinheiro = 0.0f;
    RodasIndex = 0;
    TruckIndex = 0;
    // The arrays keep their storage (the key table points into it); only the values reset.
    for (Array<bool>* a :
         {&TrucksBool, &RodasBool, &EquiparRodasBool, &PxBool, &AerofolioBool, &AdesivosBool,
          &UsarAdesivosBool, &UsarPxBool, &UsarAerofolioBool, &AdesivosP1Bool, &UsarAdesivosP1Bool,
          &AdesivosP2Bool, &UsarAdesivosP2Bool, &AdesivosP3Bool, &UsarAdesivosP3Bool}) {
        // auto&& binds to a plain bool reference as well as to a proxy object, whichever the
        // array's iterator yields.
        for (auto&& b : *a) b = false;
    }
    for (Array<float>* a :
         {&TrucksFloat, &RodasFloat, &EquiparRodasFloat, &PxFloat, &AerofolioFloat, &AdesivosFloat,
          &UsarAdesivosFloat, &UsarPxFloat, &UsarAerofolioFloat, &AdesivosP1Float,
          &UsarAdesivosP1Float, &AdesivosP2Float, &UsarAdesivosP2Float, &AdesivosP3Float,
          &UsarAdesivosP3Float}) {
        for (float& f : *a) f = 0.0f;
    }
}

void DataGame::onCreate() {
    Datas.clear();
    for (SceneObject* o : world().findAllWithTag("DATA")) Datas.push_back(Ref<SceneObject>(o));
    // With two or more tagged objects the first one found is destroyed, and only that one. No
    // progress goes with it, because the values are class-wide rather than held by the object.
    if (Datas.Length() >= 2) world().destroy(*Datas[0]);
    world().keepAcrossLoads(gameObject());
}

bool DataGame::healMoney(Log& log, const char* where) {
    // Catches NaN and both infinities; a finite negative amount passes unchanged. The error is
    // logged before the reset so that it shows the bad value.
    if (std::isfinite(Dinheiro)) return false;
    log.error(fmt::format("DataGame: the money {} was {}; it is reset to 0", where, Dinheiro));
    Dinheiro = 0.0f;
    return true;
}

void DataGame::onStart() {
    PreferenceStore& store = prefs();
    for (const SaveKey& k : saveKeys()) {
        // A stored key overwrites its field, while an absent one is created from the field's
        // current value. After the loop each key in the table has been either read or written. A
        // non-null intSlot selects the int calls; otherwise floatSlot must be set.
        if (store.hasKey(k.key)) {
            if (k.intSlot) {
                *k.intSlot = store.getInt(k.key, 0);
            } else {
                *k.floatSlot = store.getFloat(k.key, 0.0f);
            }
        } else if (k.intSlot) {
            store.setInt(k.key, *k.intSlot);
        } else {
            store.setFloat(k.key, *k.floatSlot);
        }
    }
    // Runs after the loop, once the money has been loaded. The mended 0 is written back at once,
    // so the store does not keep the bad number.
    if (healMoney(log(), "in the saved game")) store.setFloat("Dinheiro", Dinheiro);
}

// TruckIndex and the bool mirrors are listed here although they have no saved key; being reflected
// does not make a field part of the save.
void DataGame::reflect(TypeBuilder<DataGame>& t) {
    FIELD(t, Dinheiro);
    FIELD(t, RodasIndex);
    FIELD(t, TruckIndex);
    FIELD(t, TrucksBool);
    FIELD(t, TrucksFloat);
    FIELD(t, RodasBool);
    FIELD(t, RodasFloat);
    FIELD(t, EquiparRodasBool);
    FIELD(t, EquiparRodasFloat);
    FIELD(t, PxBool);
    FIELD(t, PxFloat);
    FIELD(t, AerofolioBool);
    FIELD(t, AerofolioFloat);
    FIELD(t, AdesivosBool);
    FIELD(t, AdesivosFloat);
    FIELD(t, UsarAdesivosFloat);
    FIELD(t, UsarAdesivosBool);
    FIELD(t, UsarPxFloat);
    FIELD(t, UsarPxBool);
    FIELD(t, UsarAerofolioFloat);
    FIELD(t, UsarAerofolioBool);
    FIELD(t, AdesivosP1Bool);
    FIELD(t, AdesivosP1Float);
    FIELD(t, UsarAdesivosP1Float);
    FIELD(t, UsarAdesivosP1Bool);
    FIELD(t, AdesivosP2Bool);
    FIELD(t, AdesivosP2Float);
    FIELD(t, UsarAdesivosP2Float);
    FIELD(t, UsarAdesivosP2Bool);
    FIELD(t, AdesivosP3Bool);
    FIELD(t, AdesivosP3Float);
    FIELD(t, UsarAdesivosP3Float);
    FIELD(t, UsarAdesivosP3Bool);
    FIELD(t, Datas);
}

}  // namespace rodovia

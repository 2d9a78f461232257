#pragma once
// The player's whole progress, in class-wide fields that live for the run, plus the component
// on the store object (tagged "DATA") that keeps one store alive across scenes and brings the
// fields in line with the saved game when it starts.
//
// Save format: 108 keys, in the order the start hook handles them (saveKeys()).
//   "Rodas" (int), "Dinheiro", "Truck0".."Truck19", "Roda0".."Roda4",
//   "EquiparRoda0".."EquiparRoda4", "Aerofolio", "Px", "Adesivo0".."Adesivo8",
//   "UsarAdesivo0".."UsarAdesivo8", "UsarPx0", "UsarAerofolio0", then for families 1..3:
//   "AdesivoP0<f>0".."AdesivoP0<f>8", "UsarAdesivoP0<f>0".."UsarAdesivoP0<f>8".
// A flag is a float of record (1.0 means yes) with a bool mirror rebuilt by its screen.
#include <vector>

#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class Log;

class DataGame : public Component {
  public:
    // Class-wide fields, in declaration order.
    static inline float Dinheiro = 0.0f;
    static inline int RodasIndex = 0;
    static inline int TruckIndex = 0;
    static inline Array<bool> TrucksBool = Array<bool>(20);
    static inline Array<float> TrucksFloat = Array<float>(20);
    static inline Array<bool> RodasBool = Array<bool>(5);
    static inline Array<float> RodasFloat = Array<float>(5);
    static inline Array<bool> EquiparRodasBool = Array<bool>(5);
    static inline Array<float> EquiparRodasFloat = Array<float>(5);
    static inline Array<bool> PxBool = Array<bool>(1);
    static inline Array<float> PxFloat = Array<float>(1);
    static inline Array<bool> AerofolioBool = Array<bool>(1);
    static inline Array<float> AerofolioFloat = Array<float>(1);
    static inline Array<bool> AdesivosBool = Array<bool>(9);
    static inline Array<float> AdesivosFloat = Array<float>(9);
    static inline Array<float> UsarAdesivosFloat = Array<float>(9);
    static inline Array<bool> UsarAdesivosBool = Array<bool>(9);
    static inline Array<float> UsarPxFloat = Array<float>(1);
    static inline Array<bool> UsarPxBool = Array<bool>(1);
    static inline Array<float> UsarAerofolioFloat = Array<float>(1);
    static inline Array<bool> UsarAerofolioBool = Array<bool>(1);
    static inline Array<bool> AdesivosP1Bool = Array<bool>(9);
    static inline Array<float> AdesivosP1Float = Array<float>(9);
    static inline Array<float> UsarAdesivosP1Float = Array<float>(9);
    static inline Array<bool> UsarAdesivosP1Bool = Array<bool>(9);
    static inline Array<bool> AdesivosP2Bool = Array<bool>(9);
    static inline Array<float> AdesivosP2Float = Array<float>(9);
    static inline Array<float> UsarAdesivosP2Float = Array<float>(9);
    static inline Array<bool> UsarAdesivosP2Bool = Array<bool>(9);
    static inline Array<bool> AdesivosP3Bool = Array<bool>(9);
    static inline Array<float> AdesivosP3Float = Array<float>(9);
    static inline Array<float> UsarAdesivosP3Float = Array<float>(9);
    static inline Array<bool> UsarAdesivosP3Bool = Array<bool>(9);

    // Instance field: what the create hook's tag search found.
    Array<Ref<SceneObject>> Datas;

    void onCreate() override;
    void onStart() override;

    // One saved key and the field or array entry it is bound to.
    struct SaveKey {
        const char* key;
        int* intSlot;      // "Rodas" only
        float* floatSlot;  // every other key
    };
    static const std::vector<SaveKey>& saveKeys();

    // Money that is not a number or is infinite (a damaged save, an overflow) cannot be shown
    // or spent: it becomes 0, with one error line naming where it was found. True when mended.
    static bool healMoney(Log& log, const char* where);

    // The class initialisation of a new run: zero money and indices, zero-filled arrays.
    // A process does this once by itself; tests call it to play a fresh run.
    static void initialiseClass();

    static void reflect(TypeBuilder<DataGame>& t);
};

}  // namespace rodovia

#pragma once
// The vehicle data of every model, from a settings file (assets/config/vehicles.json, written
// by tools/make_models.py beside the models it describes):
//
//   { "vehicles": { "truck00": {
//       "class": "light", "mass": 6500, "centerOfMass": [0, 1.1, -1.4],
//       "wheelRadius": 0.5, "track": 2.2,
//       "axles": [{"z": 0, "steered": true, "driven": false}, {"z": -3.6, "driven": true}],
//       "engine": {"powerKw": 110, "peakTorque": 700, "torqueCurve": [[600, 0.55], ...],
//                  "idleRpm": 650, "shiftUpRpm": 1900, "shiftDownRpm": 1050,
//                  "redlineRpm": 2500, "engineBrake": 0.3},
//       "gears": [6.2, 3.7, ...], "reverseGear": 5.5, "finalDrive": 4.0, "topSpeedKmh": 110,
//       "brakeForce": 32500,
//       "colliders": {"cab": {"center": [...], "size": [...]}, "body": {...}, "trailer": {...}},
//       "camera": {"distance": 11, "height": 4.5, "lookAt": [0, 2.3, -1.8]},
//       "trailer": {"hitch": [0, 0.95, -4.2], "axles": [{"z": -11}, {"z": -12.2}], "mass": 21000},
//       "mounts": {"spoiler": {"position": [0, 2.9, -0.5]},
//                  "pxSkirts": {"position": [0, 0.65, -1.8], "scale": [1, 1, 2.4]},
//                  "tailgate": {"position": [0, 0.1, -5.2], "on": "trailer"}}
//   } } }
//
// Positions are in the model's frame (origin on the ground under the front axle, nose along +z).
// "trailer", the "trailer" collider and "mounts" (where fitted parts go, see VehicleMount) are
// optional; every other key is required, and a key
// the format does not know is an error, so a misspelt one cannot be ignored. Errors name the
// file and the JSON path: "vehicles.json: /vehicles/truck03/gears/2: expected a positive number".
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/physics/vehicle_data.h"

namespace rodovia {

class VehicleTable {
  public:
    struct LoadResult;

    static LoadResult loadFile(const std::string& path);
    static LoadResult parse(std::string_view json, std::string_view source);

    [[nodiscard]] const VehicleSpec* find(std::string_view name) const {
        auto it = specs_.find(name);
        return it == specs_.end() ? nullptr : &it->second;
    }
    [[nodiscard]] const std::map<std::string, VehicleSpec, std::less<>>& all() const {
        return specs_;
    }

  private:
    std::map<std::string, VehicleSpec, std::less<>> specs_;
};

struct VehicleTable::LoadResult {
    std::optional<VehicleTable> table;
    std::string error;  // empty when `table` holds a value

    explicit operator bool() const { return table.has_value(); }
};

}  // namespace rodovia

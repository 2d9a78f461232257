#pragma once
// Which model a vehicle body is ("VehicleModel" in scenes): on the object that draws one model
// of a vehicle (a child of the vehicle, placed where the model's origin sits), it builds the
// vehicle's controller from that model's data while the object is active. A vehicle with one
// child body per model (the garage's trucks) thus drives as whichever body is shown.
//
// At its first physics tick while active, and whenever the controller was built from another
// model since, it reads entry `model` of the table `table` (under the assets folder, see
// engine/vehicle/vehicle_table.h), moves its positions by this object's local position into the
// vehicle's frame, hands it to the controller (VehicleController::applySpec), and fits the
// vehicle's first solid BoxCollider around the model's cab, body and trailer.
//
// Scene fields: model (the table's name for it, "truck07"), table ("config/vehicles.json"),
// vehicle (the VehicleController; empty: the one on the parent object), separateTrailer (true
// where a Trailer pulls the model's trailer as a body of its own: the collider is then the cab's). A missing table, model
// or controller is said once in the log and the vehicle keeps what it had.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class VehicleController;
class VehicleTable;

class VehicleModel : public Component {
  public:
    std::string model;
    std::string table = "config/vehicles.json";
    Ref<VehicleController> vehicle;
    bool separateTrailer = false;

    VehicleModel();
    ~VehicleModel() override;

    void onPhysicsTick() override;

    static void reflect(TypeBuilder<VehicleModel>& t);

  private:
    VehicleController* controller();
    void report(const std::string& what);

    std::shared_ptr<const VehicleTable> loaded_;
    std::string loadedFrom_;
    bool reported_ = false;
};

}  // namespace rodovia

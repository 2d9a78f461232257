/*
 * Keeps a vehicle controller's data in step with the model named on this component. Each physics
 * tick compares the controller's current spec with that name and stops there when they match.
 * Otherwise the table is loaded if needed, the entry is shifted and applied, and then the body's
 * collider is resized and the body passed to the physics system.
 */
#include "engine/vehicle/vehicle_model.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/vehicle/vehicle_table.h"

namespace rodovia {

namespace {

std::string named(const SceneObject& o) {
    return "'" + o.path() + "'" + (o.id.empty() ? "" : " (id " + o.id + ")");
}

}  // namespace

VehicleModel::VehicleModel() = default;
VehicleModel::~VehicleModel() = default;

VehicleController* VehicleModel::controller() {
    // An explicit `vehicle` wins; otherwise only the direct parent is searched, not objects
    // further up.
    if (vehicle) return vehicle.get();
    SceneObject* parent = gameObject().parent();
    return parent ? parent->getComponent<VehicleController>() : nullptr;
}

void VehicleModel::report(const std::string& what) {
    // One message covers a run of failing ticks, even if the reason changes meanwhile; a
    // successful apply lets the next failure be logged.
    if (reported_) return;
    log().error("VehicleModel on " + named(gameObject()) + ": " + what +
                "; the vehicle keeps the data it had");
    reported_ = true;
}

void VehicleModel::onPhysicsTick() {
    VehicleController* c = controller();
    if (!c) return report("no VehicleController on its parent, and none set in `vehicle`");
    if (c->spec() && c->spec()->name == model) return;

    // The parsed table is kept between model changes and read again only when the path differs or
    // nothing is loaded.
    if (!loaded_ || loadedFrom_ != table) {
        loadedFrom_ = table;
        loaded_.reset();
        auto result = VehicleTable::loadFile(world().assetsDir() + "/" + table);
        if (!result) return report(result.error);
        loaded_ = std::make_shared<const VehicleTable>(std::move(*result.table));
    }
    if (!loaded_) return;
    const VehicleSpec* spec = loaded_->find(model);
    if (!spec) return report("the table " + table + " has no vehicle \"" + model + "\"");

    // The shift makes a separate spec, so the shared table entry keeps its positions relative to
    // the model's own origin.
    const VehicleSpec placed = spec->shifted(transform().localPosition);
    c->applySpec(placed);
    SceneObject& body = c->gameObject();
    for (const auto& component : body.components()) {
        auto* box = dynamic_cast<BoxCollider*>(component.get());
        // Triggers are skipped, and the loop ends at the first solid box, leaving other colliders
        // at their own sizes.
        if (!box || box->isTrigger) continue;
        // A trailer of its own covers the frame behind the cab: the tractor is its cab.
        const BoxSpec bounds =
            separateTrailer && placed.trailer ? placed.cab : placed.bounds(true);
        box->size = bounds.size;
        box->center = bounds.center;
        break;
    }
    if (auto* physics = world().system<PhysicsSystem>()) physics->track(body);
    reported_ = false;
}

void VehicleModel::reflect(TypeBuilder<VehicleModel>& t) {
    FIELD(t, model);
    FIELD(t, table);
    FIELD(t, vehicle);
    FIELD(t, separateTrailer);
}

}  // namespace rodovia

#include "engine/vehicle/vehicle_mount.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/vehicle_controller.h"

namespace rodovia {

VehicleController* VehicleMount::controller() {
    if (vehicle) return vehicle.get();
    SceneObject* parent = gameObject().parent();
    return parent ? parent->getComponent<VehicleController>() : nullptr;
}

void VehicleMount::onLateTick() {
    const VehicleController* c = controller();
    const VehicleSpec* spec = c ? c->spec() : nullptr;
    if (!spec) return;  // not built from a model yet
    auto it = spec->mounts.find(mount);
    if (it == spec->mounts.end()) {
        if (missingFor_ != spec->name) {
            log().error("VehicleMount on '" + gameObject().path() + "': the model \"" + spec->name +
                        "\" has no mount \"" + mount + "\"; the part stays put");
            missingFor_ = spec->name;
        }
        return;
    }
    transform().localPosition = it->second.position;
    transform().localScale = it->second.scale;
}

void VehicleMount::reflect(TypeBuilder<VehicleMount>& t) {
    FIELD(t, mount);
    FIELD(t, vehicle);
}

}  // namespace rodovia

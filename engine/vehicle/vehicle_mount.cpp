/*
 * Keeps a part at the place the current model gives it. Each late tick finds the controller, looks
 * the mount's name up in its spec, picks the body the part belongs under, then writes position and
 * scale. The spec is read afresh every time, so a new model takes effect without any notification.
 */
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
            // Both errors share this one remembered name, so a failing model is logged once
            // instead of every tick, and again only after a different model has failed.
            missingFor_ = spec->name;
        }
        return;
    }
    SceneObject& moved = part ? *part : gameObject();
    SceneObject* home = it->second.onTrailer ? trailer.get() : &c->gameObject();
    if (it->second.onTrailer && !home) {
        if (missingFor_ != spec->name) {
            log().error("VehicleMount on '" + gameObject().path() + "': the mount \"" + mount +
                        "\" of \"" + spec->name + "\" is on a trailer, and none is set");
            missingFor_ = spec->name;
        }
        return;
    }
    // The vehicle's own parts may sit deeper under it (a group of parts): only a part on the
    // wrong body moves.
    if (moved.parent() != home && (it->second.onTrailer || moved.parent() == trailer.get()))
        moved.setParent(home, false);
    // Written after any change of parent, because both values are relative to the body the part
    // now hangs from.
    moved.transform.localPosition = it->second.position;
    moved.transform.localScale = it->second.scale;
}

void VehicleMount::reflect(TypeBuilder<VehicleMount>& t) {
    FIELD(t, mount);
    FIELD(t, vehicle);
    FIELD(t, part);
    FIELD(t, trailer);
}

}  // namespace rodovia

#pragma once
// A part fitted to whichever model a vehicle is shown as ("VehicleMount" in scenes): on a child
// of the vehicle (a spoiler, a tailgate, a speaker box), every late tick it moves the part to
// the mount point `mount` of the data the vehicle's controller was last built from (see
// VehicleModel), and stretches it by the mount's scale. So one part object fits every body the
// vehicle can wear; its rotation is left to whoever swings it.
//
// A mount "on" the trailer is in the frame of the trailer's own body (`trailer`): the part is
// moved under that body, and back under the vehicle when the next model has no trailer. A part
// that changes parents cannot carry its own fitter (under an inactive trailer it would get no
// ticks): `part` names the part, and the fitter sits on the vehicle.
//
// Scene fields: mount (the part's name in the model's "mounts", "spoiler"), vehicle (the
// VehicleController; empty: the one on the parent object), part (the object to move; empty:
// this one), trailer (the trailer's body, when the vehicle pulls one). A model without that
// mount is said once in the log, and the part stays where it was.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class VehicleController;

class VehicleMount : public Component {
  public:
    std::string mount;
    Ref<VehicleController> vehicle;
    Ref<SceneObject> part;
    Ref<SceneObject> trailer;

    void onLateTick() override;

    static void reflect(TypeBuilder<VehicleMount>& t);

  private:
    VehicleController* controller();

    std::string missingFor_;  // the model last reported without this mount
};

}  // namespace rodovia

/*
 * Adds the five camera components to the type registry, each under a string that matches its class
 * name. The strings are separate literals, so renaming a class leaves its registered name
 * unchanged.
 */
#include "engine/meta/type_registry.h"
#include "game/cameras/CamConfig.h"
#include "game/cameras/CameraScript.h"
#include "game/cameras/Enquadramento.h"
#include "game/cameras/TrocaCam.h"
#include "game/cameras/zoomcamera.h"
#include "game/register_game_types.h"

namespace rodovia {

void registerCameraTypes(TypeRegistry& registry) {
    registry.add<CamConfig>("CamConfig");
    registry.add<CameraScript>("CameraScript");
    registry.add<Enquadramento>("Enquadramento");
    registry.add<TrocaCam>("TrocaCam");
    registry.add<zoomcamera>("zoomcamera");
}

}  // namespace rodovia

#include "engine/physics/physics_module.h"

#include <filesystem>
#include <memory>

#include "engine/core/world.h"
#include "engine/meta/type_registry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/follow_camera.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/trailer.h"
#include "engine/physics/vehicle_controller.h"

namespace rodovia {

void registerPhysicsComponents(TypeRegistry& registry) {
    registry.add<RigidBody>("RigidBody");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<VehicleController>("VehicleController");
    registry.add<VehicleCamera>("VehicleCamera");
    registry.add<Trailer>("Trailer");
}

void installPhysics(World& world) {
    // A project without a settings file lets every layer touch every layer; a broken one is
    // reported and the game goes on with that default rather than guessing.
    LayerMatrix matrix;
    const std::string path = world.assetsDir() + "/config/physics.json";
    std::error_code ec;
    if (!world.assetsDir().empty() && std::filesystem::exists(path, ec)) {
        auto loaded = LayerMatrix::loadFile(path);
        if (loaded) {
            matrix = *loaded.matrix;
        } else {
            world.log().error(loaded.error);
        }
    }
    world.ownSystem(std::make_unique<PhysicsSystem>(matrix));
}

}  // namespace rodovia

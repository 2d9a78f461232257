#pragma once
// The rays a vehicle's wheels cast to find the ground: what a solid body of the chassis would
// touch (not the chassis, not trigger volumes, not layers kept apart from it, not a body
// jointed to it without contact), exact on boxes; and the slope they stand on. Inside
// engine/physics only (Bullet types).
#include <memory>

class btVehicleRaycaster;
class btDynamicsWorld;
class btCollisionObject;
class btRaycastVehicle;
class btVector3;

namespace rodovia {

class LayerMatrix;

std::unique_ptr<btVehicleRaycaster> makeWheelRaycaster(btDynamicsWorld& world,
                                                       const btCollisionObject& chassis,
                                                       const LayerMatrix& matrix);

// `forward` laid on the ground the vehicle's wheels stand on (the mean of their contact
// normals); `forward` itself with no wheel down.
btVector3 alongGround(const btRaycastVehicle& vehicle, const btVector3& forward);

}  // namespace rodovia

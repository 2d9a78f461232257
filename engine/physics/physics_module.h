#pragma once
// Joins the physics module to the scene system: its component types and its World system.

namespace rodovia {

class TypeRegistry;
class World;

void registerPhysicsComponents(TypeRegistry& registry);
// Gives the World its physics system (headless where there is no device).
void installPhysics(World& world);

}  // namespace rodovia

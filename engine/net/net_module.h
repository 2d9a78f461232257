#pragma once
// Joins the net module to the scene system: its component types and its World system.

namespace rodovia {

class TypeRegistry;
class World;

void registerNetComponents(TypeRegistry& registry);
// Gives the World its net system (headless where there is no device).
void installNet(World& world);

}  // namespace rodovia

#pragma once
// Joins the ads module to the scene system: its component types and its World system.

namespace rodovia {

class TypeRegistry;
class World;

void registerAdsComponents(TypeRegistry& registry);
// Gives the World its ads system (headless where there is no device).
void installAds(World& world);

}  // namespace rodovia

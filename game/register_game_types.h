#pragma once
// Every game component type, in one explicit list: one registration function per subsystem.

namespace rodovia {

class TypeRegistry;

void registerGameTypes(TypeRegistry& registry);

void registerStateTypes(TypeRegistry& registry);       // game/state
void registerGarageTypes(TypeRegistry& registry);      // game/garage
void registerShopTypes(TypeRegistry& registry);        // game/shop
void registerRoadTypes(TypeRegistry& registry);        // game/road
void registerNavigationTypes(TypeRegistry& registry);  // game/navigation
void registerWorldTypes(TypeRegistry& registry);       // game/world
void registerCameraTypes(TypeRegistry& registry);      // game/cameras
void registerEffectsTypes(TypeRegistry& registry);     // game/effects
void registerFlowTypes(TypeRegistry& registry);        // game/flow
void registerAdsTypes(TypeRegistry& registry);         // game/ads

}  // namespace rodovia

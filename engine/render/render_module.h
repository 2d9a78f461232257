#pragma once
// Rendering: the component types and the backend. Headless until the window lands.

namespace rodovia {

class TypeRegistry;

void registerRenderTypes(TypeRegistry& registry);

}  // namespace rodovia

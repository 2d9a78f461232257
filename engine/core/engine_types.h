#pragma once
// Registers the engine's own component types (widgets, and later renderers and bodies).

namespace rodovia {

class TypeRegistry;

void registerEngineTypes(TypeRegistry& registry);

}  // namespace rodovia

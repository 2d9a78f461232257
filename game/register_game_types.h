#pragma once
// Every game component type, in one explicit list.

namespace rodovia {

class TypeRegistry;

void registerGameTypes(TypeRegistry& registry);

}  // namespace rodovia

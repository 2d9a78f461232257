/*
 * Shares materials by name through weak pointers, so a material dies with its last user.
 */
#include "engine/render/material_library.h"

#include "engine/core/world.h"

namespace rodovia {

std::shared_ptr<Material> MaterialLibrary::shared(const std::string& name, Color colour) {
    // Drops dead entries first, so the map does not grow with names no longer used.
    std::erase_if(byName_, [](const auto& e) { return e.second.expired(); });
    // A living material keeps its own colour; `colour` is then ignored.
    if (auto m = byName_[name].lock()) return m;
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = colour;
    byName_[name] = m;
    return m;
}

MaterialLibrary& MaterialLibrary::of(World& world) {
    if (auto* lib = world.system<MaterialLibrary>()) return *lib;
    return world.ownSystem(std::make_unique<MaterialLibrary>());
}

}  // namespace rodovia

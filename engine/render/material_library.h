#pragma once
// The materials of one World by name: renderers naming the same material share it while any of
// them lives. Each World has its own, so a colour one game changes never reaches another.
#include <map>
#include <memory>
#include <string>

#include "engine/core/world_system.h"
#include "engine/render/material.h"

namespace rodovia {

class MaterialLibrary : public WorldSystem {
  public:
    // The shared material of that name, made with `colour` when none lives.
    std::shared_ptr<Material> shared(const std::string& name, Color colour);
    // The World's library, made on first use.
    static MaterialLibrary& of(World& world);

  private:
    std::map<std::string, std::weak_ptr<Material>> byName_;
};

}  // namespace rodovia

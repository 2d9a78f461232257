#pragma once
// Draws a mesh with a material ("MeshRenderer" in scenes). Until the window lands the mesh is
// only a name; the material is real data that components change.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/meta/type_registry.h"
#include "engine/render/material.h"

namespace rodovia {

class MeshRenderer : public Component {
  public:
    std::string mesh = "cube";     // cube, sphere, cylinder, plane, or an asset name
    Color color = Color::white();  // the scene's colour for the shared material
    std::string materialName;      // renderers naming the same material share it

    MeshRenderer();
    void onCreate() override;

    // The material every renderer of this name shares.
    [[nodiscard]] Material& sharedMaterial() const { return *shared_; }
    // This renderer's own copy, made on first use; changes no longer reach the others.
    Material& material();
    [[nodiscard]] bool hasOwnMaterial() const { return own_ != nullptr; }
    // What the renderer draws with.
    [[nodiscard]] const Material& drawnMaterial() const { return own_ ? *own_ : *shared_; }
    void setSharedMaterial(std::shared_ptr<Material> m) { shared_ = std::move(m); }

    static void reflect(TypeBuilder<MeshRenderer>& t);

  private:
    std::shared_ptr<Material> shared_;
    std::unique_ptr<Material> own_;
};

}  // namespace rodovia

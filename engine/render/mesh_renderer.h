#pragma once
// Draws a mesh with a material ("MeshRenderer" in scenes): a primitive or a model under
// assets/models. `texture` names an image under the assets folder that becomes the shared
// material's main texture when the renderer is made (read once per World and path; a missing
// or broken file is logged with the object and the file, and the material stays untextured).
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/meta/type_registry.h"
#include "engine/render/material.h"

namespace rodovia {

class MeshRenderer : public Component {
  public:
    [[nodiscard]] unsigned listedIn() const override { return listBit(ComponentList::Renderer); }
    std::string mesh = "cube";     // cube, sphere, cylinder, plane, or an asset name
    Color color = Color::white();  // the scene's colour for the shared material
    std::string materialName;      // renderers naming the same material share it
    std::string texture;           // e.g. "textures/sticker_lateral_0.png"; empty: none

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

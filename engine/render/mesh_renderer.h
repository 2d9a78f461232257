#pragma once
// Draws a mesh with a material ("MeshRenderer" in scenes): a primitive or a model under
// assets/models, from the World's MeshLibrary (a model that cannot be loaded is logged once,
// with the first object naming it, and drawn as a cube). `texture` names an image under the
// assets folder that becomes the shared material's main texture when the renderer is made
// (read once per World and path; a missing or broken file is logged with the object and the
// file, and the material stays untextured). Names leaving the assets folder are refused.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/meta/type_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"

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
    // What is drawn for `mesh` (looked up again when it changes): its mesh, or the stand-in.
    [[nodiscard]] const std::shared_ptr<const MeshData>& drawnMesh() const;

    static void reflect(TypeBuilder<MeshRenderer>& t);

  private:
    std::shared_ptr<Material> shared_;
    std::unique_ptr<Material> own_;
    // The library's answer for `mesh` as it was when last drawn.
    mutable std::string drawnName_;
    mutable std::shared_ptr<const MeshData> drawn_;
};

}  // namespace rodovia

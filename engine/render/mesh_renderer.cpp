#include "engine/render/mesh_renderer.h"

#include "engine/core/world.h"
#include "engine/render/material_library.h"

#include "engine/render/drawn_material.h"

namespace rodovia {

MeshRenderer::MeshRenderer() : shared_(std::make_shared<Material>()) {}

void MeshRenderer::onCreate() {
    if (!materialName.empty()) {
        shared_ = MaterialLibrary::of(world()).shared(materialName, color);
    } else if (shared_->color != color) {
        shared_ = std::make_shared<Material>();
        shared_->color = color;
    }
}

Material& MeshRenderer::material() {
    if (!own_) {
        own_ = std::make_unique<Material>(*shared_);
        own_->name = shared_->name + " (Instance)";
    }
    return *own_;
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    FIELD(t, mesh);
    FIELD(t, color);
    FIELD(t, materialName);
    t.observed("drawnMaterial",
               [](const MeshRenderer& r) { return drawnMaterialJson(r.drawnMaterial()); });
}

}  // namespace rodovia

#include "engine/render/mesh_renderer.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/drawn_material.h"
#include "engine/render/material_library.h"
#include "engine/render/texture_files.h"

namespace rodovia {

MeshRenderer::MeshRenderer() : shared_(std::make_shared<Material>()) {}

void MeshRenderer::onCreate() {
    if (!materialName.empty()) {
        shared_ = MaterialLibrary::of(world()).shared(materialName, color);
    } else if (shared_->color != color) {
        shared_ = std::make_shared<Material>();
        shared_->color = color;
    }
    if (texture.empty()) return;
    World& w = world();
    TextureResult t = TextureFiles::of(w).load(w.assetsDir(), texture);
    if (t.ok()) {
        shared_->mainTexture = std::move(t.texture);
    } else {
        const std::string& id = gameObject().id;
        w.log().error("object '" + gameObject().path() + "'" +
                      (id.empty() ? "" : " (id " + id + ")") + ", MeshRenderer.texture '" +
                      texture + "': " + t.error);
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
    FIELD(t, texture);
    t.observed("drawnMaterial",
               [](const MeshRenderer& r) { return drawnMaterialJson(r.drawnMaterial()); });
}

}  // namespace rodovia

/*
 * Resolves the mesh, material and texture named in a scene object's fields through the World's
 * shared libraries. onCreate loads them all, while the mesh is looked up again whenever its name
 * has changed. A mesh or texture that fails is logged with the object's path and does not stop the
 * scene.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/text_file.h"
#include "engine/core/world.h"
#include "engine/render/drawn_material.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_library.h"
#include "engine/render/texture_files.h"

namespace rodovia {

// shared_ is set from the start, as onCreate and material() read through it without a null check.
MeshRenderer::MeshRenderer() : shared_(std::make_shared<Material>()) {}

namespace {
std::string describe(const SceneObject& o, std::string_view field, std::string_view value) {
    const std::string& id = o.id;
    return "object '" + o.path() + "'" + (id.empty() ? "" : " (id " + id + ")") +
           ", MeshRenderer." + std::string(field) + " '" + printable(value) + "'";
}
}  // namespace

const std::shared_ptr<const MeshData>& MeshRenderer::drawnMesh() const {
    if (drawn_ && drawnName_ == mesh) return drawn_;
    World& w = world();
    MeshLibrary& library = MeshLibrary::of(w);
    const MeshResult& r = library.load(mesh, w, describe(gameObject(), "mesh", mesh));
    drawnName_ = mesh;
    drawn_ = r.ok() ? r.mesh : library.standIn();
    return drawn_;
}

void MeshRenderer::onCreate() {
    // Models load with the scene, headless too, so every run meets the same errors.
    (void)drawnMesh();
    if (!materialName.empty()) {
        // The colour counts only if no material of that name is alive; otherwise the existing one
        // is used unchanged.
        shared_ = MaterialLibrary::of(world()).shared(materialName, color);
    } else if (shared_->color != color) {
        shared_ = std::make_shared<Material>();
        shared_->color = color;
    }
    if (texture.empty()) return;
    World& w = world();
    TextureFiles& files = TextureFiles::of(w);
    TextureResult t = files.load(w.assetsDir(), texture);
    if (t.ok()) {
        // With a materialName, the texture also shows on other renderers sharing that material.
        shared_->mainTexture = std::move(t.texture);
    } else if (files.firstReport(texture)) {
        w.log().error(describe(gameObject(), "texture", texture) + ": " + t.error);
    }
}

Material& MeshRenderer::material() {
    // Copied on the first call; later changes to the shared material do not reach the copy, though
    // both point to the same texture.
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

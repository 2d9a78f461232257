#include "engine/render/mesh_renderer.h"

#include <map>

#include "engine/render/drawn_material.h"

namespace rodovia {

namespace {
// Shared materials by name, for the life of the process (materials are assets, not scene state).
std::shared_ptr<Material> sharedByName(const std::string& name, Color color) {
    static std::map<std::string, std::weak_ptr<Material>> cache;
    if (name.empty()) {
        auto m = std::make_shared<Material>();
        m->color = color;
        return m;
    }
    if (auto m = cache[name].lock()) return m;
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    cache[name] = m;
    return m;
}
}  // namespace

MeshRenderer::MeshRenderer() : shared_(std::make_shared<Material>()) {}

void MeshRenderer::onCreate() {
    if (!materialName.empty() || shared_->color != color)
        shared_ = sharedByName(materialName, color);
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

#include "game/world/GeradorTrafego.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/prefs/settings_table.h"
#include "engine/render/mesh_renderer.h"
#include "game/flow/game_settings.h"
#include "game/world/Trafego.h"

namespace rodovia {

namespace {

constexpr int kTrafficLayer = 9;  // "Traffic" in assets/config/physics.json
constexpr int kTries = 40;
constexpr float kSpawnHeight = 1.2f;
const Color kColours[] = {{0.85f, 0.85f, 0.9f, 1}, {0.15f, 0.3f, 0.75f, 1}, {0.8f, 0.7f, 0.1f, 1},
                          {0.2f, 0.55f, 0.25f, 1}, {0.6f, 0.1f, 0.1f, 1},   {0.1f, 0.1f, 0.12f, 1}};

}  // namespace

bool GeradorTrafego::livre(Vector3 position) const {
    if (Jogador && distance(Jogador->transform.position(), position) < DistanciaJogador)
        return false;
    for (const Ref<SceneObject>& v : frota_) {
        if (v && distance(v->transform.position(), position) < 2 * Trafego::kGapMetres)
            return false;
    }
    return true;
}

bool GeradorTrafego::pontoLivre(int& node, int& next) {
    const RouteSearch& graph = gps->search();
    if (graph.size() == 0) return false;
    for (int t = 0; t < kTries; ++t) {
        const int n = world().random().range(0, graph.size());
        const Ponto& p = graph.pontos()[static_cast<size_t>(n)];
        if (p.Destinos.empty() || !livre(p.posicao)) continue;
        node = n;
        next = p.Destinos[static_cast<size_t>(
            world().random().range(0, static_cast<int>(p.Destinos.size())))];
        return true;
    }
    return false;
}

void GeradorTrafego::criar() {
    int node = -1, next = -1;
    if (!pontoLivre(node, next)) return;
    const RouteSearch& graph = gps->search();
    const Vector3 from = graph.posicao(node), to = graph.posicao(next);
    SceneObject& car = world().createObject("Trafego " + std::to_string(++criados_));
    car.tag = "Traffic";
    car.layer = kTrafficLayer;
    car.transform.setPosition(from + Vector3{0, kSpawnHeight, 0});
    Vector3 heading = to - from;
    heading.y = 0;
    if (heading.magnitude() > 0) car.transform.setRotation(Quaternion::lookRotation(heading));
    auto& body = world().addComponent<RigidBody>(car);
    body.mass = 1200;
    body.setKind(BodyKind::Dynamic);
    auto& box = world().addComponent<BoxCollider>(car);
    box.size = {1.9f, 1.2f, 4.4f};
    box.center = {0, 0.4f, 0};
    auto& vehicle = world().addComponent<VehicleController>(car);
    vehicle.engineForce = 4000;
    auto& mesh = world().addComponent<MeshRenderer>(car);
    mesh.mesh = "car";
    mesh.materialName = "Trafego" + std::to_string(criados_ % 6);
    mesh.color = kColours[criados_ % 6];
    auto& driver = world().addComponent<Trafego>(car);
    driver.Gerador = this;
    driver.Anterior = node;
    driver.Alvo = next;
    frota_.push_back(&car);
}

void GeradorTrafego::onTick() {
    std::erase_if(frota_, [](const Ref<SceneObject>& v) { return !v || v->destroyed(); });
    // The settings table's bound holds with or without a settings object to apply it.
    Quantidade = static_cast<int>(
        SettingsTable::heal(gameSetting("Config.Trafego"), Quantidade, "GeradorTrafego", log()));
    const int wanted = Quantidade;
    while (static_cast<int>(frota_.size()) > wanted) {
        world().destroy(*frota_.back());
        frota_.pop_back();
    }
    // A few per frame, so that a large fleet does not stall one frame.
    for (int made = 0; static_cast<int>(frota_.size()) < wanted && made < 10; ++made) {
        const size_t before = frota_.size();
        criar();
        if (frota_.size() == before) break;  // no free point this frame
    }
    Veiculos = static_cast<int>(frota_.size());
}

void GeradorTrafego::refreshGrid() {
    // Objects go at the end of a frame, so the grid never outlives its frame either.
    if (gridStep_ == time().fixedStepCount && gridFrame_ == time().frameCount) return;
    gridStep_ = time().fixedStepCount;
    gridFrame_ = time().frameCount;
    grid_.clear();
    offGrid_.clear();
    for (const Ref<SceneObject>& v : frota_) {
        if (!v) continue;
        const Vector3 p = v->transform.position();
        if (!onGrid(p)) {
            offGrid_.push_back(v.get());
            continue;
        }
        const auto cx = static_cast<long long>(std::floor(p.x / kNearMetres));
        const auto cz = static_cast<long long>(std::floor(p.z / kNearMetres));
        grid_.emplace_back(cx * 4194304 + cz, v.get());
    }
    std::sort(grid_.begin(), grid_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
}

}  // namespace rodovia

#include "game/world/GeradorTrafego.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/settings_table.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/vehicle_table.h"
#include "game/flow/game_settings.h"
#include "game/world/Trafego.h"
#include "game/world/traffic_vehicle.h"

namespace rodovia {

namespace {

constexpr int kTrafficLayer = 9;  // "Traffic" in assets/config/physics.json
constexpr int kTries = 40;
constexpr float kSpawnHeight = 1.2f;
const Color kColours[] = {{0.92f, 0.92f, 0.94f, 1}, {0.15f, 0.3f, 0.75f, 1},
                          {0.85f, 0.72f, 0.1f, 1},  {0.2f, 0.55f, 0.25f, 1},
                          {0.7f, 0.1f, 0.1f, 1},    {0.12f, 0.12f, 0.14f, 1},
                          {0.55f, 0.57f, 0.6f, 1},  {0.9f, 0.45f, 0.1f, 1}};

// What drives the roads: mostly cars, then vans, buses and lorries (models under
// assets/models, made by tools/world_art.py; their vehicle data in config/vehicles.json), each
// with its pace. The big ones keep the cars' pace: a truck stuck behind a slow lorry cannot
// overtake.
struct Kind {
    const char* model;
    float pace;
};
const Kind kKinds[] = {
    {"traffic_car", 1.0f}, {"traffic_van", 1.0f}, {"traffic_bus", 1.0f}, {"traffic_truck", 1.0f}};
constexpr const char* kTable = "config/vehicles.json";
// One in ten of each ten vehicles made is a bus, one a lorry, two are vans.
constexpr int kMix[] = {0, 0, 1, 0, 3, 0, 1, 0, 2, 0};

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

bool GeradorTrafego::foraDeVista(Vector3 position) const {
    if (!Jogador) return true;
    const Vector3 d = position - Jogador->transform.position();
    if (RaioMaximo > 0 && d.magnitude() > RaioMaximo) return false;
    if (DistanciaVisivel <= 0 || d.magnitude() > DistanciaVisivel) return true;
    const Vector3 ahead = Jogador->transform.forward();
    return d.x * ahead.x + d.z * ahead.z < 0;  // behind the player
}

bool GeradorTrafego::rumoAoJogador(const Ponto& p) const {
    if (!Jogador || p.Destinos.empty()) return false;
    const Vector3 going = gps->search().posicao(p.Destinos.front()) - p.posicao;
    const Vector3 toPlayer = Jogador->transform.position() - p.posicao;
    return going.x * toPlayer.x + going.z * toPlayer.z > 0;
}

bool GeradorTrafego::pontoPerto(int& node) {
    // Round the player: out of sight behind, or beyond the haze ahead on a lane that comes
    // towards the player (one heading away would hold up a faster truck that cannot pass).
    const RouteSearch& graph = gps->search();
    const Vector3 player = Jogador->transform.position();
    const Vector3 ahead = Jogador->transform.forward();
    // Two in three ahead, where the player looks; those behind no farther than three
    // quarters of the radius, so that they are met again soon.
    perto_.clear();
    atras_.clear();
    for (int n = 0; n < graph.size(); ++n) {
        const Ponto& p = graph.pontos()[static_cast<size_t>(n)];
        const Vector3 d = p.posicao - player;
        const float r = d.magnitude();
        if (p.Destinos.empty() || r > RaioMaximo || r < DistanciaJogador) continue;
        if (d.x * ahead.x + d.z * ahead.z < 0) {
            if (r < RaioMaximo * 0.75f) atras_.push_back(n);
        } else if (r > DistanciaVisivel && rumoAoJogador(p)) {
            perto_.push_back(n);
        }
    }
    for (int t = 0; t < kTries && !(perto_.empty() && atras_.empty()); ++t) {
        const bool front = !perto_.empty() && (atras_.empty() || world().random().range(0, 3) < 2);
        std::vector<int>& from = front ? perto_ : atras_;
        const auto k =
            static_cast<size_t>(world().random().range(0, static_cast<int>(from.size())));
        const int n = from[k];
        // A taken point is not tried again.
        from[k] = from.back();
        from.pop_back();
        if (!livre(graph.posicao(n))) continue;
        node = n;
        return true;
    }
    return false;
}

bool GeradorTrafego::pontoLivre(int& node, int& next) {
    const RouteSearch& graph = gps->search();
    if (graph.size() == 0) return false;
    if (RaioMaximo > 0 && Jogador) {
        if (!pontoPerto(node)) return false;
        const Ponto& p = graph.pontos()[static_cast<size_t>(node)];
        next = p.Destinos[static_cast<size_t>(
            world().random().range(0, static_cast<int>(p.Destinos.size())))];
        return true;
    }
    for (int t = 0; t < kTries; ++t) {
        const int n = world().random().range(0, graph.size());
        const Ponto& p = graph.pontos()[static_cast<size_t>(n)];
        if (p.Destinos.empty() || !livre(p.posicao) || !foraDeVista(p.posicao)) continue;
        node = n;
        next = p.Destinos[static_cast<size_t>(
            world().random().range(0, static_cast<int>(p.Destinos.size())))];
        return true;
    }
    return false;
}

const VehicleSpec* GeradorTrafego::dados(const char* model) {
    if (!tabela_ && !tabelaFalhou_) {
        auto loaded = VehicleTable::loadFile(world().assetsDir() + "/" + kTable);
        if (loaded) {
            tabela_ = std::make_shared<const VehicleTable>(std::move(*loaded.table));
        } else {
            tabelaFalhou_ = true;
            log().error("GeradorTrafego: " + loaded.error + "; no traffic is made");
        }
    }
    if (!tabela_) return nullptr;
    const VehicleSpec* spec = tabela_->find(model);
    if (!spec && !tabelaFalhou_) {
        tabelaFalhou_ = true;
        log().error(std::string("GeradorTrafego: ") + kTable + " has no vehicle \"" + model +
                    "\"; that kind is not made");
    }
    return spec;
}

void GeradorTrafego::criar() {
    // The kind of the vehicle numbered criados_ + 1, the one made now.
    const Kind& kind = kKinds[kMix[(criados_ + 1) % std::size(kMix)]];
    const VehicleSpec* spec = dados(kind.model);
    if (!spec) return;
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
    equipTrafficVehicle(world(), car, *spec);
    auto& mesh = world().addComponent<MeshRenderer>(car);
    mesh.mesh = kind.model;
    // One material per colour: renderers sharing a material share its colour.
    const size_t colour = (static_cast<size_t>(criados_) * 5 + 3) % std::size(kColours);
    mesh.materialName = "Trafego" + std::to_string(colour);
    mesh.color = kColours[colour];
    auto& driver = world().addComponent<Trafego>(car);
    driver.Ritmo = kind.pace;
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
    // A vehicle left far behind starts again nearer the player (its driver finds it a place).
    if (RaioMaximo > 0 && Jogador) {
        for (const Ref<SceneObject>& v : frota_) {
            if (v && distance(v->transform.position(), Jogador->transform.position()) >
                         RaioMaximo * 1.2f) {
                if (auto* d = v->getComponent<Trafego>()) d->Alvo = -1;
            }
        }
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

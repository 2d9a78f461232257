#pragma once
// Keeps Quantidade traffic vehicles driving the GPS road graph: each is a car, van, bus or
// truck on the vehicle controller (layer "Traffic", which the layer matrix keeps out of
// trigger volumes) with a Trafego driver. Vehicles are made or removed at the next frame when
// Quantidade changes; new ones appear on a random road point at least DistanciaJogador from
// the player and from the other vehicles, out of the player's sight (behind the player, or
// farther than DistanciaVisivel, where the haze hides them). With RaioMaximo set, they live
// within that distance of the player, so the roads round the player stay busy: one that falls
// farther behind starts again nearer, and those that appear ahead come towards the player.
//
// Scene fields: gps (whose graph they drive), Jogador (the player's vehicle, which they also
// brake for), Quantidade (20; at most the "Config.Trafego" setting's bound, 100, with one log
// line when more is asked), VelocidadeMaxima (m/s, 16), DistanciaJogador (m, 60),
// DistanciaVisivel (m, 0: anywhere), RaioMaximo (m, 0: the whole map).
// Run-time: Veiculos (how many drive now).
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/meta/type_registry.h"
#include "game/navigation/GPS.h"

namespace rodovia {

class Trafego;
class VehicleTable;
struct VehicleSpec;

class GeradorTrafego : public Component {
  public:
    Ref<GPS> gps;
    Ref<SceneObject> Jogador;
    int Quantidade = 20;
    float VelocidadeMaxima = 16;
    float DistanciaJogador = 60;
    float DistanciaVisivel = 0;
    float RaioMaximo = 0;
    int Veiculos = 0;

    void onTick() override;

    // The vehicles that drive now (for the drivers' look ahead).
    [[nodiscard]] const std::vector<Ref<SceneObject>>& frota() const { return frota_; }
    // A free road point: its node and the node it heads for; false when none was found.
    bool pontoLivre(int& node, int& next);
    // Calls f(object) for each vehicle of the fleet that may lie within kNearMetres of p (and
    // a few farther), from a grid of the fleet's positions made once per physics step: nothing
    // moves between the physics ticks of one step except a vehicle put elsewhere, which says
    // so with moved().
    static constexpr float kNearMetres = 52;
    template <class F>
    void forEachNear(Vector3 p, F f);
    void moved() { gridStep_ = -1; }

    static void reflect(TypeBuilder<GeradorTrafego>& t) {
        FIELD(t, gps);
        FIELD(t, Jogador);
        FIELD(t, Quantidade);
        FIELD(t, VelocidadeMaxima);
        FIELD(t, DistanciaJogador);
        FIELD(t, DistanciaVisivel);
        FIELD(t, RaioMaximo);
        FIELD(t, Veiculos);
    }

  private:
    void criar();
    // The vehicle data of a traffic model, from the vehicle table (read once); null (said once
    // in the log) when the table or the model is missing.
    const VehicleSpec* dados(const char* model);
    bool livre(Vector3 position) const;
    // With RaioMaximo set: a free point near the player where a new vehicle is not seen
    // appearing and does not drive off ahead of the player.
    bool pontoPerto(int& node);
    [[nodiscard]] bool rumoAoJogador(const Ponto& p) const;
    // Out of the player's sight and within RaioMaximo of the player.
    [[nodiscard]] bool foraDeVista(Vector3 position) const;
    void refreshGrid();
    static bool onGrid(Vector3 p) { return std::abs(p.x) < 1e9f && std::abs(p.z) < 1e9f; }

    std::vector<Ref<SceneObject>> frota_;
    std::vector<int> perto_, atras_;  // the points pontoPerto chooses from, ahead and behind
    std::vector<std::pair<long long, SceneObject*>> grid_;  // by cell
    std::vector<SceneObject*> offGrid_;                     // positions no cell holds (not finite)
    long long gridStep_ = -1, gridFrame_ = -1;
    int criados_ = 0;
    std::shared_ptr<const VehicleTable> tabela_;
    bool tabelaFalhou_ = false;
};

template <class F>
void GeradorTrafego::forEachNear(Vector3 p, F f) {
    refreshGrid();
    for (SceneObject* o : offGrid_) f(*o);
    if (!onGrid(p)) {
        for (const auto& [cell, o] : grid_) f(*o);
        return;
    }
    const auto cx = static_cast<long long>(std::floor(p.x / kNearMetres));
    const auto cz = static_cast<long long>(std::floor(p.z / kNearMetres));
    for (long long dx = -1; dx <= 1; ++dx) {
        for (long long dz = -1; dz <= 1; ++dz) {
            const long long key = (cx + dx) * 4194304 + (cz + dz);
            auto it = std::lower_bound(grid_.begin(), grid_.end(), key,
                                       [](const auto& e, long long k) { return e.first < k; });
            for (; it != grid_.end() && it->first == key; ++it) f(*it->second);
        }
    }
}

}  // namespace rodovia

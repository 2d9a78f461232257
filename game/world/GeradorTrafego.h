#pragma once
// Keeps Quantidade traffic vehicles driving the GPS road graph: each is a car, van, bus or
// truck on the vehicle controller (layer "Traffic", which the layer matrix keeps out of
// trigger volumes) with a Trafego driver. Vehicles are made or removed at the next frame when
// Quantidade changes; new ones appear on a random road point at least DistanciaJogador from
// the player and from the other vehicles, out of the player's sight (behind the player, or
// farther than DistanciaVisivel, where the haze hides them). With RaioMaximo set, they live
// within that distance of the player, so the roads round the player stay busy: one that falls
// farther behind starts again nearer.
//
// Scene fields: gps (whose graph they drive), Jogador (the player's vehicle, which they also
// brake for), Quantidade (20; at most the "Config.Trafego" setting's bound, 100, with one log
// line when more is asked), VelocidadeMaxima (m/s, 16), DistanciaJogador (m, 60),
// DistanciaVisivel (m, 0: anywhere), RaioMaximo (m, 0: the whole map).
// Run-time: Veiculos (how many drive now).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/meta/type_registry.h"
#include "game/navigation/GPS.h"

namespace rodovia {

class Trafego;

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
    bool livre(Vector3 position) const;
    // Out of the player's sight and within RaioMaximo of the player.
    [[nodiscard]] bool foraDeVista(Vector3 position) const;

    std::vector<Ref<SceneObject>> frota_;
    int criados_ = 0;
};

}  // namespace rodovia

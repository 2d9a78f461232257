#pragma once
// Drives one traffic vehicle along the road graph: steers its vehicle controller toward the
// next road point, picks a random way on at each point, slows for bends and brakes for the
// vehicle ahead (traffic or the player). A vehicle that stands for kStuckSeconds (stuck, or
// in a jam) is put back on a free road point.
//
// It drives within its tyres' grip: the steering it asks for and the speed it takes into a bend
// keep the sideways pull under kAderencia, and its brakes (from the vehicle data) stop it
// without sliding.
//
// A vehicle found tipped over (its roof more than 60 degrees from up) is put back too.
//
// At a junction (the road points where ways branch), one about to enter gives way: it stops
// short while another vehicle is already inside, or the player stands or drives there ahead
// of it. Those inside never wait for those entering, so two never wait for each other.
//
// Fields (set by GeradorTrafego): Gerador, Alvo (the road point it heads for), Anterior, Ritmo
// (the share of the top speed it keeps: 1 for cars, less for buses and lorries).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class GeradorTrafego;

class Trafego : public Component {
  public:
    static constexpr float kReachedMetres = 5;
    static constexpr float kLookAheadMetres = 50;
    static constexpr float kGapMetres = 8;   // centre to centre, when stopped behind a car
    static constexpr float kBraking = 2.5f;  // m/s^2 planned when closing on a car
    static constexpr float kStuckSeconds = 15;
    static constexpr float kJunctionMetres = 16;  // round the entry point, what is "inside"
    static constexpr float kStopShortMetres = 6;  // before the entry point, when giving way
    static constexpr float kAderencia = 3.5f;  // m/s^2 of sideways pull it allows itself

    // The share of the lock (0..1) whose turn at `speed` (m/s) pulls sideways no more than
    // kAderencia, on a vehicle of that wheelbase (m) and lock (degrees).
    static float parteDoVolante(float speed, float wheelbase, float lockDegrees);
    // The fastest (m/s) it may take an arc that turns by `errorDegrees` over `metres`.
    static float velocidadeNaCurva(float errorDegrees, float metres);

    Ref<GeradorTrafego> Gerador;
    int Alvo = -1;
    int Anterior = -1;
    float Ritmo = 1;

    void onPhysicsTick() override;

    static void reflect(TypeBuilder<Trafego>& t) {
        FIELD(t, Gerador);
        FIELD(t, Alvo);
        FIELD(t, Anterior);
        FIELD(t, Ritmo);
    }

  private:
    // The road point after Alvo: random, not turning back while another way goes on.
    int nextPoint();
    // Metres to the nearest vehicle ahead within the look-ahead (the look-ahead when none).
    [[nodiscard]] float gapAhead(Vector3 position, Vector3 forward) const;
    // Metres it may still go before a junction that someone else is in (the look-ahead when
    // the way is free).
    [[nodiscard]] float cederPassagem(Vector3 position, Vector3 forward) const;

    float stuck_ = 0;
};

}  // namespace rodovia

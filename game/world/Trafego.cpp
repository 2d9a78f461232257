#include "game/world/Trafego.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "game/world/GeradorTrafego.h"

namespace rodovia {

namespace {

constexpr float kDegrees = 57.29578f;
constexpr float kFullLock = 30;       // degrees of heading error that ask for full lock
constexpr float kBendSlowing = 0.6f;  // of the top speed lost at a right-angle bend

Vector3 flat(Vector3 v) { return {v.x, 0, v.z}; }

// Signed angle in degrees from a to b about the up axis (positive: b is to the right).
float yawBetween(Vector3 a, Vector3 b) {
    const float cross = a.z * b.x - a.x * b.z;
    const float dot = a.x * b.x + a.z * b.z;
    return std::atan2(cross, dot) * kDegrees;
}

}  // namespace

float Trafego::parteDoVolante(float speed, float wheelbase, float lockDegrees) {
    if (lockDegrees <= 0) return 0;
    // A turn of radius wheelbase / tan(angle) at speed v pulls v^2 / radius sideways.
    const float v2 = std::max(speed * speed, 1e-3f);
    const float angle = std::atan(kAderencia * wheelbase / v2) * kDegrees;
    return std::min(angle / lockDegrees, 1.0f);
}

float Trafego::velocidadeNaCurva(float errorDegrees, float metres) {
    // The arc through the target from the current heading has radius d / (2 sin(error)).
    const float s = std::abs(std::sin(errorDegrees / kDegrees));
    if (s < 1e-3f) return 1e9f;
    return std::sqrt(kAderencia * std::max(metres, 0.1f) / (2 * s));
}

int Trafego::nextPoint() {
    const RouteSearch& graph = Gerador->gps->search();
    const Ponto& p = graph.pontos()[static_cast<size_t>(Alvo)];
    if (p.Destinos.empty()) return -1;
    // A random way on that does not turn back, unless turning back is the only way.
    const Vector3 coming =
        graph.contains(Anterior) ? flat(p.posicao - graph.posicao(Anterior)) : Vector3{};
    std::vector<int> ahead;
    for (int n : p.Destinos) {
        const Vector3 going = flat(graph.posicao(n) - p.posicao);
        if (coming.x * going.x + coming.z * going.z >=
            -0.5f * coming.magnitude() * going.magnitude())
            ahead.push_back(n);
    }
    const std::vector<int>& from = ahead.empty() ? p.Destinos : ahead;
    return from[static_cast<size_t>(world().random().range(0, static_cast<int>(from.size())))];
}

float Trafego::gapAhead(Vector3 position, Vector3 forward) const {
    float gap = kLookAheadMetres;
    auto consider = [&](const SceneObject& other) {
        if (&other == &gameObject() || !other.activeInHierarchy()) return;
        const Vector3 d = flat(other.transform.position() - position);
        const float along = d.x * forward.x + d.z * forward.z;
        if (along <= 0 || along >= gap) return;
        const float across = std::abs(d.x * forward.z - d.z * forward.x);
        if (across < 2.5f) gap = along;
    };
    // Only the vehicles near enough to matter: the look ahead reaches kLookAheadMetres along
    // and 2.5 m across, inside the grid's reach.
    static_assert(kLookAheadMetres * kLookAheadMetres + 2.5f * 2.5f <
                  GeradorTrafego::kNearMetres * GeradorTrafego::kNearMetres);
    Gerador->forEachNear(position, consider);
    if (Gerador->Jogador) consider(*Gerador->Jogador);
    return gap;
}

float Trafego::cederPassagem(Vector3 position, Vector3 forward) const {
    const RouteSearch& graph = Gerador->gps->search();
    auto branches = [&](int n) {
        return graph.contains(n) && graph.pontos()[static_cast<size_t>(n)].Destinos.size() > 1;
    };
    if (branches(Anterior)) return kLookAheadMetres;  // inside already: it goes on
    // The junction's door: the first branching point down the lane, within the look ahead.
    int entry = Alvo;
    float along = graph.contains(Alvo) ? distance(flat(position), flat(graph.posicao(Alvo))) : 0;
    while (graph.contains(entry) && !branches(entry) && along < kLookAheadMetres) {
        const auto& on = graph.pontos()[static_cast<size_t>(entry)].Destinos;
        if (on.empty()) return kLookAheadMetres;
        along += distance(flat(graph.posicao(entry)), flat(graph.posicao(on.front())));
        entry = on.front();
    }
    if (!branches(entry) || along >= kLookAheadMetres) return kLookAheadMetres;
    const Vector3 door = graph.posicao(entry);
    bool busy = false;
    auto inside = [&](const SceneObject& other, bool player) {
        if (busy || &other == &gameObject() || !other.activeInHierarchy()) return;
        const Vector3 at = other.transform.position();
        if (distance(flat(at), flat(door)) > kJunctionMetres) return;
        const Vector3 d = flat(at - position);
        if (d.x * forward.x + d.z * forward.z <= 0) return;  // behind: waits for this one
        if (player) {
            busy = true;
            return;
        }
        const auto* driver = other.getComponent<Trafego>();
        busy = driver && branches(driver->Anterior);
    };
    static_assert(kJunctionMetres < GeradorTrafego::kNearMetres);
    Gerador->forEachNear(door, [&](const SceneObject& o) { inside(o, false); });
    if (Gerador->Jogador) inside(*Gerador->Jogador, true);
    return busy ? along - kStopShortMetres : kLookAheadMetres;
}

void Trafego::onPhysicsTick() {
    auto* vehicle = gameObject().getComponent<VehicleController>();
    if (!vehicle) return;
    const RouteSearch& graph = Gerador->gps->search();
    if (transform().up().y < 0.5f) Alvo = -1;  // tipped over: start again elsewhere
    if (!graph.contains(Alvo)) {
        if (!Gerador->pontoLivre(Anterior, Alvo)) return;
        // Upright, at rest, facing the way on.
        transform().setPosition(graph.posicao(Anterior) + Vector3{0, 1.2f, 0});
        Vector3 heading = flat(graph.posicao(Alvo) - graph.posicao(Anterior));
        if (heading.magnitude() > 0) transform().setRotation(Quaternion::lookRotation(heading));
        if (auto* body = gameObject().getComponent<RigidBody>()) {
            body->setVelocity({});
            body->setAngularVelocity({});
        }
        Gerador->moved();
    }
    const Vector3 position = transform().position();
    const Vector3 forward = flat(transform().forward()).normalized();
    Vector3 target = graph.posicao(Alvo);
    if (distance(flat(position), flat(target)) < kReachedMetres) {
        const int next = nextPoint();
        if (next >= 0) {
            Anterior = Alvo;
            Alvo = next;
            target = graph.posicao(Alvo);
        }
    }
    const float error = yawBetween(forward, flat(target - position));
    const float bend = std::min(std::abs(error) / 90.0f, 1.0f);
    const float gap = gapAhead(position, forward);
    float wanted = Gerador->VelocidadeMaxima * Ritmo * (1 - kBendSlowing * bend);
    wanted = std::min(wanted, velocidadeNaCurva(error, distance(flat(position), flat(target))));
    // Slow enough to stop, braking gently, before the gap closes to kGapMetres.
    wanted = std::min(wanted, std::sqrt(2 * kBraking * std::max(0.0f, gap - kGapMetres)));
    const float door = cederPassagem(position, forward);
    wanted = std::min(wanted, std::sqrt(2 * kBraking * std::max(0.0f, door)));
    const float speed = vehicle->forwardSpeed();

    DriveCommand cmd;
    const float share = parteDoVolante(std::abs(speed), vehicle->wheelbase(), vehicle->steerLock());
    cmd.steer = std::clamp(error / kFullLock, -share, share);
    if (speed < wanted - 0.5f)
        cmd.throttle = std::clamp((wanted - speed) / 4, 0.2f, 1.0f);
    else if (speed > wanted + 1.0f)
        cmd.brake = std::clamp((speed - wanted) / 2, 0.3f, 1.0f);
    // Stopping: the handbrake holds it (the brake pedal would reverse once slow).
    if (wanted < 0.5f && speed < 3) cmd = DriveCommand{0, 0, cmd.steer, true};
    vehicle->setCommand(cmd);

    // Standing too long (stuck against something, or in a jam with another car that waits for
    // it): start again elsewhere.
    const float dt = time().deltaTime;
    stuck_ = std::abs(speed) < 0.5f ? stuck_ + dt : 0;
    if (stuck_ > kStuckSeconds) {
        stuck_ = 0;
        Alvo = -1;
    }
}

}  // namespace rodovia

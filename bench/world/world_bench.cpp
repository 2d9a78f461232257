// The world a player drives, without drawing: one frame of the map with the truck driving a
// GPS route and the traffic about it (none, the default 20, and 100), beside the same bodies
// and vehicles stepped in a bare Bullet world; loading the map, at once and in the background
// as the loading screen does; and the autopilot's whole journey,
// whose speed against real time is the counter "x_real_time".
#include <benchmark/benchmark.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <chrono>
#include <thread>
#include <unordered_map>

#include "app/game_setup.h"
#include "app/journey/journey.h"
#include "app/journey/pilot.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/scene/scene_load_handle.h"
#include "engine/ui/button.h"
#include "game/flow/Configuracoes.h"
#include "game/navigation/GPS.h"
#include "game/navigation/SeletorDestino.h"
#include "game/state/DataGame.h"
#include "game/world/GeradorTrafego.h"

namespace rodovia {
namespace {

std::unique_ptr<World> gameWorld() {
    DataGame::initialiseClass();
    GameOptions o;
    o.prefsPath = ":memory:";
    o.locale = "en_US";
    o.echoLog = false;
    return makeGameWorld(o);
}

// The truck (`truckIndex` of the garage) on its way to town 2, steered by the autopilot's pilot.
struct Drive {
    explicit Drive(int traffic, int truckIndex = 0) : world(gameWorld()) {
        DataGame::TrucksFloat[truckIndex] = 1.0f;
        DataGame::TruckIndex = truckIndex;
        if (auto err = world->loadSceneNow("world")) throw std::runtime_error(*err);
        world->findById("settings")->getComponent<Configuracoes>()->Trafego = traffic;
        world->frame(0.02f);
        world->findById("start" + std::to_string(truckIndex))->getComponent<Button>()->click();
        for (int i = 0; i < 50; ++i) world->frame(0.02f);
        truck = world->findById("truck");
        gps = world->findById("gps")->getComponent<GPS>();
        route();
    }
    void route() {
        next = (next + 1) % 3;  // towards each depot in turn
        world->findById("destinations")->getComponent<SeletorDestino>()->Escolher(3 + next);
    }
    void frame() {
        path.clear();
        for (int n : gps->rota) path.push_back(gps->search().posicao(n));
        PilotInput in;
        auto& vehicle = *truck->getComponent<VehicleController>();
        in.position = truck->transform.position();
        in.forward = truck->transform.forward();
        in.speed = vehicle.forwardSpeed();
        in.wheelbase = vehicle.wheelbase();
        in.maxSteer = vehicle.steerLock();
        in.path = path;
        in.stopAtEnd = false;
        vehicle.setCommand(Pilot().drive(in));
        world->frame(0.02f);  // exactly one physics step
        if (gps->rota.size() < 2) route();
    }

    std::unique_ptr<World> world;
    SceneObject* truck = nullptr;
    GPS* gps = nullptr;
    std::vector<Vector3> path;
    int next = 0;
};

void mapFrames(benchmark::State& state, int truckIndex) {
    const int traffic = static_cast<int>(state.range(0));
    Drive d(traffic, truckIndex);
    for (int i = 0; i < 200; ++i) d.frame();  // the traffic is out and about
    for (auto _ : state) d.frame();
    const int vehicles = d.world->findById("traffic")->getComponent<GeradorTrafego>()->Veiculos;
    state.counters["traffic"] = vehicles;
    if (d.world->log().errorCount() != 0) state.SkipWithError("the map logged errors");
}
void BM_MapFrame(benchmark::State& state) { mapFrames(state, 0); }
BENCHMARK(BM_MapFrame)->Arg(0)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same with a tanker rig: the trailer a body of its own on the fifth wheel.
void BM_MapFrameRig(benchmark::State& state) { mapFrames(state, 12); }
BENCHMARK(BM_MapFrameRig)->Arg(20)->Unit(benchmark::kMicrosecond);

// The yardstick for BM_MapFrame: the map's bodies and vehicles, as they stand after the same
// warm-up, copied into a bare Bullet world (default broadphase, dispatcher and wheel rays, no
// layers, no triggers, no game) and stepped the same 1/50 s, with each vehicle's engine,
// brake and steering held as they were. Every 250 steps the copy is put back where it started.
class BareBullet {
  public:
    explicit BareBullet(World& game) {
        auto& from = game.system<PhysicsSystem>()->physics().impl().world;
        std::unordered_map<const btCollisionObject*, btRigidBody*> copies;
        for (int i = 0; i < from.getNumCollisionObjects(); ++i) {
            const btRigidBody* b = btRigidBody::upcast(from.getCollisionObjectArray()[i]);
            if (!b) continue;  // trigger volumes
            const float invMass = b->getInvMass();
            btRigidBody::btRigidBodyConstructionInfo info(
                invMass > 0 ? 1 / invMass : 0, nullptr,
                const_cast<btCollisionShape*>(b->getCollisionShape()), b->getLocalInertia());
            info.m_startWorldTransform = b->getWorldTransform();
            info.m_friction = b->getFriction();
            info.m_restitution = b->getRestitution();
            info.m_linearDamping = b->getLinearDamping();
            info.m_angularDamping = b->getAngularDamping();
            auto& body = bodies_.emplace_back(std::make_unique<btRigidBody>(info));
            body->setCollisionFlags(b->getCollisionFlags());
            body->setActivationState(b->getActivationState());
            world_.addRigidBody(body.get());
            copies[b] = body.get();
            start_.push_back(
                {b->getWorldTransform(), b->getLinearVelocity(), b->getAngularVelocity()});
        }
        for (const auto& o : game.objects()) {
            auto* c = o->getComponent<VehicleController>();
            const btRaycastVehicle* v = c ? c->suspension() : nullptr;
            if (!v || !copies.count(v->getRigidBody())) continue;
            btRigidBody* chassis = copies[v->getRigidBody()];
            auto& caster =
                casters_.emplace_back(std::make_unique<btDefaultVehicleRaycaster>(&world_));
            btRaycastVehicle::btVehicleTuning tuning;
            auto& copy = vehicles_.emplace_back(
                std::make_unique<btRaycastVehicle>(tuning, chassis, caster.get()));
            copy->setCoordinateSystem(0, 1, 2);
            for (int w = 0; w < v->getNumWheels(); ++w) {
                const btWheelInfo& in = v->getWheelInfo(w);
                tuning.m_suspensionStiffness = in.m_suspensionStiffness;
                tuning.m_suspensionCompression = in.m_wheelsDampingCompression;
                tuning.m_suspensionDamping = in.m_wheelsDampingRelaxation;
                tuning.m_frictionSlip = in.m_frictionSlip;
                tuning.m_maxSuspensionTravelCm = in.m_maxSuspensionTravelCm;
                tuning.m_maxSuspensionForce = in.m_maxSuspensionForce;
                btWheelInfo& out = copy->addWheel(
                    in.m_chassisConnectionPointCS, in.m_wheelDirectionCS, in.m_wheelAxleCS,
                    in.m_suspensionRestLength1, in.m_wheelsRadius, tuning, in.m_bIsFrontWheel);
                out.m_rollInfluence = in.m_rollInfluence;
                out.m_engineForce = in.m_engineForce;
                out.m_brake = in.m_brake;
                out.m_steering = in.m_steering;
            }
            copy->resetSuspension();
            world_.addAction(copy.get());
        }
    }
    ~BareBullet() {
        for (auto& v : vehicles_) world_.removeAction(v.get());
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
    }
    BareBullet(const BareBullet&) = delete;
    BareBullet& operator=(const BareBullet&) = delete;

    void step() { world_.stepSimulation(0.02f, 0, 0.02f); }
    void reset() {
        for (size_t i = 0; i < bodies_.size(); ++i) {
            bodies_[i]->setWorldTransform(start_[i].pose);
            bodies_[i]->setInterpolationWorldTransform(start_[i].pose);
            bodies_[i]->setLinearVelocity(start_[i].velocity);
            bodies_[i]->setAngularVelocity(start_[i].spin);
        }
    }
    [[nodiscard]] size_t vehicles() const { return vehicles_.size(); }

  private:
    struct Start {
        btTransform pose;
        btVector3 velocity, spin;
    };
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btDefaultVehicleRaycaster>> casters_;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles_;
    std::vector<Start> start_;
};

void BM_ReferenceBullet(benchmark::State& state) {
    Drive d(static_cast<int>(state.range(0)), 0);
    for (int i = 0; i < 200; ++i) d.frame();  // the same warm-up as BM_MapFrame
    BareBullet bare(*d.world);
    int steps = 0;
    for (auto _ : state) {
        bare.step();
        if (++steps % 250 == 0) {
            state.PauseTiming();
            bare.reset();
            state.ResumeTiming();
        }
    }
    state.counters["vehicles"] = static_cast<double>(bare.vehicles());
}
BENCHMARK(BM_ReferenceBullet)->Arg(0)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_MapLoadNow(benchmark::State& state) {
    auto world = gameWorld();
    for (auto _ : state) {
        if (auto err = world->loadSceneNow("world")) state.SkipWithError(err->c_str());
    }
}
BENCHMARK(BM_MapLoadNow)->Unit(benchmark::kMillisecond);

// From the request to the map in place, polled each frame the way the loading screen runs.
void BM_MapLoadInBackground(benchmark::State& state) {
    auto world = gameWorld();
    if (auto err = world->loadSceneNow("start")) state.SkipWithError(err->c_str());
    for (auto _ : state) {
        auto handle = world->loadSceneInBackground("world");
        while (world->sceneName() != "world") {
            world->frame(1.0f / 60);
            if (world->sceneName() != "world")
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        state.PauseTiming();
        world->loadSceneNow("start");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapLoadInBackground)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Journey(benchmark::State& state) {
    double game = 0, wall = 0;
    for (auto _ : state) {
        auto world = gameWorld();
        JourneyResult r = playJourney(*world);
        if (!r.ok()) state.SkipWithError(r.failure.c_str());
        game += r.gameSeconds;
        wall += r.wallSeconds;
    }
    state.counters["x_real_time"] = wall > 0 ? game / wall : 0;
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Journey)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace rodovia

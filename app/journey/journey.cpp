/*
 * Plays a scripted game from the loading screen through buying, driving, delivering and refuelling
 * back to the garage, pressing the game's own buttons and measuring what happens. play() holds the
 * script; each step goes through frame(), which lets steer() set the truck's controls, advances
 * the World and then has watch() compare the new state with the last. Money is tracked through
 * lastMoney_: code that makes and counts a payment itself moves it on, so that watch() does not
 * take the payment for a fine. Trouble travels as exceptions to playJourney(), which still calls
 * finish() to fill in the totals.
 */
#include "app/journey/journey.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <map>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "app/journey/pilot.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/ui/button.h"
#include "game/garage/BarBloqueio.h"
#include "game/navigation/GPS.h"
#include "game/navigation/SeletorDestino.h"
#include "game/road/Abastecer.h"
#include "game/road/Gasolina.h"
#include "game/road/Pedagio.h"
#include "game/road/Radar.h"
#include "game/road/SpeedOMeter.h"
#include "game/road/Trabalho.h"
#include "game/road/TriggerCancela.h"
#include "game/state/DataGame.h"
#include "game/world/Recuperar.h"

namespace rodovia {

namespace {

// Multiplying turns m/s into km/h and dividing turns it back: 70 km/h is about 19.4 m/s.
constexpr float kKmh = 3.6f;
constexpr float kCruise = 70 / kKmh;  // m/s on a clear road
constexpr float kTollSlow = 9;        // m/s near a toll not yet paid
constexpr float kRadarLead = 300;     // metres before a radar where its speed is held
constexpr int kTruck = 1;             // the truck the journey buys
constexpr int kCargo = 3;             // the cargo it carries
constexpr double kLegSeconds = 600;   // a leg that takes longer has failed

// Ends the journey as failed; its message becomes the result's failure text.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Ends the journey at the caller's wish. It is no std::exception, so it cannot be recorded as a
// failure.
struct Stopped {};

// How the pilot passes a radar: under or over its limit, by this many km/h.
struct RadarPlan {
    std::string id;
    float marginKmh;  // negative: under the limit
};

struct Leg {
    int destination;    // entry of the SeletorDestino
    std::string panel;  // the panel that shows on arrival
    std::vector<RadarPlan> radars;
};

// Holds references to the World, the options and the result, so the three must outlive it. Made
// for one journey: the result is filled in as it goes, which keeps the numbers up to the moment of
// a failure.
class Journey {
  public:
    Journey(World& w, const JourneyOptions& o, JourneyResult& r) : w_(w), o_(o), r_(r) {}

    void play();
    void finish();

  private:
    SceneObject& obj(const std::string& id);
    template <class T>
    T& comp(const std::string& id) {
        T* c = obj(id).getComponent<T>();
        if (!c) throw Failure("object '" + id + "' has no " + typeid(T).name());
        return *c;
    }
    // Throws when the object does not exist, so false means present but hidden.
    bool shown(const std::string& id) { return obj(id).activeInHierarchy(); }
    void click(const std::string& id);
    void frame();
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void waitUntil(const std::function<bool()>& done, double seconds, const std::string& what);
    void loadAndWait(const std::string& scene, const std::function<void()>& action);

    void drive(const Leg& leg);
    void steer();
    float gapAhead(Vector3 position, Vector3 forward);
    void watch();

    void event(const std::string& what);
    std::string place();
    [[nodiscard]] double gameTime() const { return w_.time().time; }
    std::string money(float v) const { return w_.culture().currency(v); }

    World& w_;
    const JourneyOptions& o_;
    JourneyResult& r_;
    // Objects found by id. Emptied on each scene change, since the same ids come back with new
    // objects when "world" loads again.
    std::unordered_map<std::string, Ref<SceneObject>> cache_;

    // Driving state, read by steer() before each frame.
    bool driving_ = false;
    // Points at the Leg passed to drive(), which play() makes as a temporary; steer() may read it
    // only while driving_ is true.
    const Leg* leg_ = nullptr;
    float cruise_ = kCruise;
    // Both are game times in seconds, with -1 for not set.
    double stuckSince_ = -1, backingUntil_ = -1;

    // Watched state, compared after each frame.
    float lastMoney_ = 0;
    Vector3 lastPosition_;
    // False after a scene change, so that the first position in the new scene is not measured
    // against one from the old.
    bool havePosition_ = false;
    bool fuelWasOn_ = true, stationWasOn_ = false;
    // Set within 4 m of a radar and released beyond 30 m, so that one pass counts once however
    // many frames it takes.
    std::map<std::string, bool> nearRadar_;
    double lastLoadMs_ = 0;
    float pendingFine_ = 0;  // money taken near a radar, told at the pass
    std::map<std::string, bool> barrierOpen_;
};

// Looks up again when the cached reference has gone empty, and throws when nothing is found, so
// callers can use the result unchecked.
SceneObject& Journey::obj(const std::string& id) {
    auto it = cache_.find(id);
    if (it != cache_.end() && it->second) return *it->second;
    SceneObject* o = w_.findById(id);
    if (!o) throw Failure("the scene '" + w_.sceneName() + "' has no object '" + id + "'");
    cache_[id] = o;
    return *o;
}

void Journey::click(const std::string& id) {
    auto* b = obj(id).getComponent<Button>();
    // A button that refuses the press fails the journey as a missing one does; otherwise the
    // script would run on from a state it never reached.
    if (!b || !b->click()) throw Failure("the button '" + id + "' is not there to press");
}

// Also called while other scenes are showing, so it uses findById() and fills in dashes; obj()
// would throw there.
void Journey::event(const std::string& what) {
    std::string speed = "    -   ", fuel = "    -  ";
    if (w_.sceneName() == "world") {
        if (SceneObject* t = w_.findById("truck"); t && t->activeInHierarchy()) {
            if (auto* s = t->getComponent<SpeedOMeter>())
                speed = fmt::format("{:4.0f} km/h", s->currentSpeed);
        }
        if (SceneObject* f = w_.findById("fuel"))
            fuel = fmt::format("{:5.1f}", f->getComponent<Gasolina>()->GasolinaTruck);
    }
    std::string line = fmt::format("{:7.1f} s | {:<22} | {:>10} | fuel {} | {} | {}", gameTime(),
                                   place(), money(DataGame::Dinheiro), fuel, speed, what);
    r_.log.push_back(line);
    if (o_.out) o_.out(line);
}

// Tries the cases from the most definite to the vaguest: scene, truck hidden, a town within 200 m,
// then the nearest road piece.
std::string Journey::place() {
    if (w_.sceneName() == "world_workshop") return "Oficina";
    if (w_.sceneName() != "world") return "Carregando";
    SceneObject* t = w_.findById("truck");
    if (!t || !t->activeInHierarchy()) return "Garagem";
    const Vector3 p = t->transform.position();
    for (const char* town : {"town1", "town2", "town3"}) {
        SceneObject* o = w_.findById(town);
        if (o && distance(o->transform.position(), p) < 200) return o->name;
    }
    // On a highway: the name of the nearest stretch of road ("H1 km 230").
    const SceneObject* best = nullptr;
    float bestD = 1e30f;
    for (const auto& o : w_.objects()) {
        // Matches ids of the form "H1_0": an H, one character, an underscore and something after
        // it. The length test comes first so that the indexing stays in range.
        if (o->id.size() < 4 || o->id[0] != 'H' || o->id[2] != '_') continue;
        const float d = distance(o->transform.position(), p);
        if (d < bestD) bestD = d, best = o.get();
    }
    return best ? "Rodovia " + best->name : "Campo";
}

// The order matters: the command must be set before the World moves, and watch() needs the state
// after it. The hook comes last, so a stopped journey has its final frame counted. The time limit
// here also bounds loops that have none of their own.
void Journey::frame() {
    if (w_.time().time > o_.giveUpGameSeconds)
        throw Failure(
            fmt::format("the journey passed {:.0f} s of game time", o_.giveUpGameSeconds));
    steer();
    w_.frame(o_.dt);
    ++r_.frames;
    watch();
    if (o_.afterFrame && o_.afterFrame()) throw Stopped{};
}

// The limit is in game seconds, so it does not depend on the speed of the machine. The condition
// is tested first: if it already holds, no frame runs.
void Journey::waitUntil(const std::function<bool()>& done, double seconds,
                        const std::string& what) {
    const double until = gameTime() + seconds;
    while (!done()) {
        if (gameTime() > until)
            throw Failure(
                fmt::format("{} did not happen within {:.0f} s (at {})", what, seconds, place()));
        frame();
    }
}

void Journey::loadAndWait(const std::string& scene, const std::function<void()>& action) {
    action();
    // A background load runs on its own thread: give it real time, frame by frame.
    const auto start = std::chrono::steady_clock::now();
    // Real time, unlike the limit in waitUntil(), because the loading thread does not follow the
    // game's clock.
    const auto giveUp = start + std::chrono::seconds(20);
    while (w_.sceneName() != scene) {
        if (std::chrono::steady_clock::now() > giveUp)
            throw Failure("the scene '" + scene + "' did not load");
        frame();
        // Without the pause the loop would race through frames while the loader works, using up
        // game time that counts towards the journey's limit.
        if (w_.sceneName() != scene && w_.backgroundLoadCount() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Taken before the two settling frames, so it covers the action and the wait only.
    lastLoadMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    cache_.clear();
    havePosition_ = false;
    frames(2);  // create and start hooks
}

// ------------------------------------------------------------------------------ driving

float Journey::gapAhead(Vector3 position, Vector3 forward) {
    // Stands for a clear road when no vehicle qualifies.
    float gap = 1e9f;
    for (SceneObject* v : w_.findAllWithTag("Traffic")) {
        const Vector3 d = v->transform.position() - position;
        // Splits the offset on the ground into a part along the truck's heading and a part to its
        // side. Heading (0, 0, 1) with a car at (2, 0, 30) gives 30 along and 2 across, so the gap
        // is 30; at (4, 0, 30) the car is in another lane and is ignored. The height test leaves
        // out vehicles on a road above or below.
        const float along = d.x * forward.x + d.z * forward.z;
        const float across = std::abs(d.x * forward.z - d.z * forward.x);
        if (along > 0 && along < gap && across < 2.8f && std::abs(d.y) < 4) gap = along;
    }
    return gap;
}

void Journey::steer() {
    if (w_.sceneName() != "world") return;
    SceneObject* truck = w_.findById("truck");
    if (!truck || !truck->activeInHierarchy()) return;
    auto& vehicle = *truck->getComponent<VehicleController>();
    // Between legs the same standing command is given each frame, so that nothing of the last
    // leg's driving stays in force.
    if (!driving_) {
        vehicle.setCommand(DriveCommand{0, 0, 0, true});
        return;
    }
    GPS& gps = comp<GPS>("gps");
    std::vector<Vector3> path;
    // Rebuilt each frame from the GPS, whose list of points shrinks as the truck advances.
    for (int n : gps.rota) path.push_back(gps.search().posicao(n));
    PilotInput in;
    in.position = truck->transform.position();
    in.forward = truck->transform.forward();
    in.speed = vehicle.forwardSpeed();
    in.path = path;
    in.stopAtEnd = true;
    in.gapAhead = gapAhead(in.position, in.forward);
    in.cruise = cruise_;
    in.wheelbase = vehicle.wheelbase();
    in.maxSteer = vehicle.steerLock();
    for (const RadarPlan& plan : leg_->radars) {
        SceneObject& radar = obj(plan.id);
        const Vector3 d = radar.transform.position() - in.position;
        // The positive dot product means the radar is still ahead; once it is behind, the normal
        // cruise returns. The speed is assigned, not capped, because a plan may ask for more than
        // the cruise: a limit of 80 with a margin of 20 gives 100 km/h, or 27.8 m/s, and with -20
        // it gives 60 km/h, or 16.7 m/s.
        if (d.magnitude() < kRadarLead && d.x * in.forward.x + d.z * in.forward.z > 0)
            in.cruise = (radar.getComponent<Radar>()->VelocidadePermitida + plan.marginKmh) / kKmh;
    }
    for (const char* toll : {"toll1", "toll2"}) {
        const std::string id = toll;
        if (comp<Pedagio>(id).PedagioPago) continue;
        // Comes after the radars so that the toll's limit wins over a radar's speed. From 160 m
        // the truck slows to 9 m/s, and once the panel shows it stops, which drive() needs before
        // it pays. A paid toll is skipped above, so the truck then speeds up again.
        if (distance(obj(id + "Gate").transform.position(), in.position) < 160)
            in.cruise = std::min(in.cruise, kTollSlow);
        if (shown(id + "Panel")) in.cruise = 0;  // stop and pay
    }
    Pilot pilot;
    DriveCommand cmd = pilot.drive(in);
    // Stuck (against a car, a kerb): back up a little with the wheels turned the other way.
    const double now = gameTime();
    // The timer starts only when the pilot wants to move and the truck does not. Moving again
    // clears it, except while backing up.
    if (pilot.wantedSpeed(in) > 2 && std::abs(in.speed) < 0.3f) {
        if (stuckSince_ < 0) stuckSince_ = now;
    } else if (backingUntil_ < now) {
        stuckSince_ = -1;
    }
    // Stuck since 100 s, the truck starts backing just after 104 s and goes on for 2.5 s. The
    // timer is cleared so that a new attempt needs another four seconds.
    if (stuckSince_ >= 0 && now - stuckSince_ > 4 && backingUntil_ < now) {
        backingUntil_ = now + 2.5;
        stuckSince_ = -1;
        event("stuck: backing up");
    }
    if (backingUntil_ >= now) cmd = DriveCommand{0, 1, -cmd.steer, false};
    vehicle.setCommand(cmd);
}

// Presses the GPS buttons as a player would, then runs frames until the truck stands at the end of
// the route with the expected panel showing. Tolls are paid on the way. Needs the truck active in
// "world".
void Journey::drive(const Leg& leg) {
    click("gpsButton");  // opens the destinations
    click(fmt::format("dest{}", leg.destination));
    GPS& gps = comp<GPS>("gps");
    if (!gps.gpsAtivado || gps.rota.empty())
        throw Failure(fmt::format("the GPS found no route to destination {}", leg.destination));
    SceneObject& dest = *comp<SeletorDestino>("destinations").Destinos[leg.destination];
    event(fmt::format("GPS: route to {}, {} points", dest.name, gps.rota.size()));
    // Must be set before driving_, since steer() follows this pointer as soon as that flag is
    // true.
    leg_ = &leg;
    driving_ = true;
    SceneObject& truck = obj("truck");
    auto& vehicle = *truck.getComponent<VehicleController>();
    const double until = gameTime() + kLegSeconds;
    while (true) {
        for (const char* toll : {"toll1", "toll2"}) {
            const std::string id = toll;
            // Pays only when the truck has all but stopped at an open panel; steer() brings it to
            // that stop.
            if (!comp<Pedagio>(id).PedagioPago && shown(id + "Panel") &&
                std::abs(vehicle.forwardSpeed()) < 0.3f) {
                const float before = DataGame::Dinheiro;
                click(id + "Pay");
                r_.tolls += before - DataGame::Dinheiro;
                ++r_.tollsPaid;
                event(fmt::format("paid the toll at {}: {}", obj(id).name,
                                  money(before - DataGame::Dinheiro)));
                // Already counted as a toll; left alone, watch() would see the drop in the next
                // frame and could book it as a radar fine.
                lastMoney_ = DataGame::Dinheiro;
            }
        }
        // Arrival means at most one point left on the route and the truck within 10 m of it. It
        // must also have stopped, and the panel must show at that moment, or the leg fails.
        const bool there =
            gps.rota.size() < 2 &&
            distance(truck.transform.position(),
                     gps.search().posicao(gps.rota.empty() ? 0 : gps.rota.back())) < 10;
        if (there && std::abs(vehicle.forwardSpeed()) < 0.3f) {
            if (!shown(leg.panel))
                throw Failure("stopped at the end of the route but '" + leg.panel +
                              "' does not show (at " + place() + ")");
            break;
        }
        if (gameTime() > until)
            throw Failure("did not reach " + dest.name + " (at " + place() + ")");
        frame();
    }
    // From the next frame on, steer() holds the truck still.
    driving_ = false;
    event("arrived at " + dest.name);
}

// ------------------------------------------------------------------------------ watching

void Journey::watch() {
    // Keeps the balance current in other scenes, so that money changed there is not charged to the
    // first frame back on the road.
    if (w_.sceneName() != "world") {
        lastMoney_ = DataGame::Dinheiro;
        return;
    }
    SceneObject* truck = w_.findById("truck");
    const bool onRoad = truck && truck->activeInHierarchy();
    if (onRoad) {
        const Vector3 p = truck->transform.position();
        // A jump of 20 m or more in one frame is a teleport or a recovery and not driving; at
        // cruise speed a frame of 0.02 s covers only about 0.4 m.
        if (havePosition_ && distance(p, lastPosition_) < 20)
            r_.distance += distance(p, lastPosition_);
        lastPosition_ = p;
        havePosition_ = true;
    }
    // Radars: one line per pass, with what it cost.
    const float delta = DataGame::Dinheiro - lastMoney_;
    for (const char* id : {"radar1", "radar2", "radar3"}) {
        SceneObject* radar = w_.findById(id);
        if (!radar || !onRoad) continue;
        const float d = distance(radar->transform.position(), truck->transform.position());
        // The charge may come some frames before the pass is told at 4 m, so it is collected from
        // 15 m on. A loss of 100 at 12 m makes delta -100 and the pending fine 100, which is
        // reported and cleared at the pass.
        if (d < 15 && delta < 0) pendingFine_ -= delta;
        if (d < 4 && !nearRadar_[id]) {
            nearRadar_[id] = true;
            ++r_.radarPasses;
            const Radar& r = *radar->getComponent<Radar>();
            const float speed = truck->getComponent<SpeedOMeter>()->currentSpeed;
            const float fined = pendingFine_;
            pendingFine_ = 0;
            // Whether the pass counts as fined depends on the speed in this frame against the
            // radar's limit; the amount is the money collected on the approach.
            if (speed > r.VelocidadePermitida) {
                ++r_.finesCount;
                r_.fines += fined;
                event(fmt::format("radar {} (limit {:.0f} km/h) at {:.0f} km/h: fined {}", id[5],
                                  r.VelocidadePermitida, speed, money(fined)));
            } else {
                event(fmt::format("radar {} (limit {:.0f} km/h) at {:.0f} km/h: no fine", id[5],
                                  r.VelocidadePermitida, speed));
            }
        } else if (d > 30) {
            nearRadar_[id] = false;
        }
    }
    for (const char* id : {"toll1Gate", "toll2Gate"}) {
        SceneObject* gate = w_.findById(id);
        if (!gate) continue;
        const bool open = gate->getComponent<TriggerCancela>()->AbreCancela;
        // Told only on the change from closed to open. A gate not seen before counts as closed,
        // and the fifth character of its id is the toll's number.
        if (open && !barrierOpen_[id]) event(fmt::format("the barrier of toll {} opens", id[4]));
        barrierOpen_[id] = open;
    }
    if (SceneObject* fuel = w_.findById("fuel"); fuel && onRoad) {
        const bool fuelOn = fuel->getComponent<Gasolina>()->enabled;
        const bool stationOn = w_.findById("station")->getComponent<Abastecer>()->enabled;
        if (fuelWasOn_ && !fuelOn) event("the tank is empty");
        if (stationOn && w_.findById("station")->getComponent<Abastecer>()->Abastecendo) {
            ++r_.fillFrames;
            r_.fillGameSeconds += w_.time().deltaTime;
        }
        // The station switches itself off when the tank is full, so this change marks the end of
        // filling. lastMoney_ still holds the balance from before the frame, which makes the
        // difference the bill.
        if (stationWasOn_ && !stationOn) {
            const float bill = lastMoney_ - DataGame::Dinheiro;  // charged at once, this frame
            r_.fuelBill += bill;
            event(fmt::format("tank full after {} frames at the pump: paid {}", r_.fillFrames,
                              money(bill)));
        }
        fuelWasOn_ = fuelOn;
        stationWasOn_ = stationOn;
    }
    // Last, because the radar and fuel checks above compare against the balance of the previous
    // frame.
    lastMoney_ = DataGame::Dinheiro;
}

// ------------------------------------------------------------------------------ the journey

void Journey::play() {
    // The loading screen is loaded directly, and it then brings in "world" in the background; the
    // time measured covers both.
    loadAndWait("world", [&] {
        if (auto err = w_.loadSceneNow("start")) throw Failure(*err);
        event("loading screen");
    });
    r_.moneyStart = DataGame::Dinheiro;
    lastMoney_ = DataGame::Dinheiro;
    r_.mapLoadMs = lastLoadMs_;
    event(fmt::format("in the garage (the map loaded behind the loading bar in {:.0f} ms)",
                      lastLoadMs_));

    // Buy the truck, taking money from the wallet's key while there is not enough.
    const float price = comp<BarBloqueio>("bar").ValorVeiculos[kTruck];
    click("next");
    frame();
    // 1 marks a truck already owned, in which case buying is skipped and its price stays out of
    // the result.
    if (DataGame::TrucksFloat[kTruck] != 1.0f) {
        // Repeats until the price is covered. If the key brought no money, the time limit in
        // frame() would end the loop.
        while (DataGame::Dinheiro < price) {
            const float before = DataGame::Dinheiro;
            w_.input().pressKey("e");
            frames(2);
            r_.moneyTaken += DataGame::Dinheiro - before;
            event(
                fmt::format("took {} from the wallet (key e)", money(DataGame::Dinheiro - before)));
        }
        const float before = DataGame::Dinheiro;
        click(fmt::format("buy{}", kTruck));
        r_.truckPrice = before - DataGame::Dinheiro;
        lastMoney_ = DataGame::Dinheiro;
        event(fmt::format("bought truck {} ({}) for {}", kTruck, obj("model1").name,
                          money(r_.truckPrice)));
        frame();
    }
    click(fmt::format("start{}", kTruck));
    frames(2);
    // Checks three separate effects of the button, so that a half-finished start fails here and
    // not later as a puzzling driving error.
    if (shown("garageUI") || !shown("truck") || !shown("chaseCam"))
        throw Failure("the start button did not bring the truck to life");
    event("started the drive: garage hidden, chase camera on");
    frames(50);  // settle on the suspension; the GPS and the traffic come up
    // The recover button once: after its fade the truck stands on the nearest lane point.
    click("recoverButton");
    frames(40);
    if (comp<Recuperar>("recover").recovering() || shown("recoverScreen"))
        throw Failure("the recover button did not put the truck back on the lane");
    event("recovered: upright on the nearest lane, facing along it");
    frames(30);

    r_.fuelPricePerUnit = comp<Gasolina>("fuel").PrecoLitro;
    // Passes the first radar 20 km/h under its limit and, on the next leg, the second one 20 km/h
    // over, so that one journey tries both outcomes.
    drive(Leg{4, "depotPanel2", {{"radar1", -20}}});
    click(fmt::format("depot2Cargo{}", kCargo));
    frame();
    event(fmt::format("took cargo {} ({})", kCargo, obj(fmt::format("cargo{}", kCargo)).name));

    drive(Leg{5, "depotPanel3", {{"radar2", 20}}});
    {
        const float before = DataGame::Dinheiro;
        click("depot3Deliver");
        r_.cargoPay += DataGame::Dinheiro - before;
        ++r_.deliveries;
        // Keeps the balance in step with the pay just counted, so that the next watch() starts
        // from it.
        lastMoney_ = DataGame::Dinheiro;
        event(fmt::format("delivered the cargo: paid {}", money(DataGame::Dinheiro - before)));
    }
    frame();

    drive(Leg{6, "fuelPanel", {}});
    event("at the fuel station: waiting for the tank to run dry");
    // The fuel component switches itself off when the tank is empty. The truck stands at the pump
    // meanwhile, as no leg is active.
    waitUntil([&] { return !comp<Gasolina>("fuel").enabled; }, 400, "the tank running dry");
    click("refuel");
    event("refuelling");
    waitUntil([&] { return !comp<Abastecer>("station").enabled; }, 900, "a full tank");
    frame();

    click("gpsButton");  // the map panel holds the teleports and the garage
    click("city1Button");
    event("teleported home with the town 1 button");
    frames(25);
    click("gpsButton");
    loadAndWait("world", [&] { click("toGarage"); });
    event("back in the garage");
    loadAndWait("world_workshop", [&] { click("toWorkshop"); });
    event("in the workshop");
    frames(10);
    loadAndWait("world", [&] { click("backToGarage"); });
    if (!shown("garageUI")) throw Failure("the workshop did not return to the garage");
    event("back in the garage: journey over");
}

// Runs after success, failure and stop alike, so it relies only on values that exist in each case.
// The wall time must already be set: 1200 s of game time in 10 s prints as 120x, and a wall time
// of zero prints 0x.
void Journey::finish() {
    r_.moneyEnd = DataGame::Dinheiro;
    r_.gameSeconds = gameTime();
    auto m = [&](float v) { return money(v); };
    r_.summary = {
        fmt::format("journey {}: {:.1f} s of game time in {:.2f} s ({:.0f}x real time), {} frames",
                    r_.ok() ? "complete" : "FAILED", r_.gameSeconds, r_.wallSeconds,
                    r_.wallSeconds > 0 ? r_.gameSeconds / r_.wallSeconds : 0.0, r_.frames),
        fmt::format("driven {:.1f} km; money {} -> {}", r_.distance / 1000, m(r_.moneyStart),
                    m(r_.moneyEnd)),
        fmt::format("  taken {}, truck {}, tolls {} ({}), fines {} ({} of {} radar passes)",
                    m(r_.moneyTaken), m(r_.truckPrice), m(r_.tolls), r_.tollsPaid, m(r_.fines),
                    r_.finesCount, r_.radarPasses),
        fmt::format("  cargo pay {} ({} delivery), fuel {} ({} frames at the pump)", m(r_.cargoPay),
                    r_.deliveries, m(r_.fuelBill), r_.fillFrames),
    };
    if (!r_.ok()) r_.summary.push_back("failure: " + r_.failure);
}

}  // namespace

// Turns exceptions into fields of the result: a stop sets a flag, while a Failure or another
// standard exception leaves its message. The World is left running, and shutting it down is up to
// the caller.
JourneyResult playJourney(World& world, const JourneyOptions& options) {
    JourneyResult result;
    result.dt = options.dt;
    Journey journey(world, options, result);
    const auto start = std::chrono::steady_clock::now();
    try {
        journey.play();
    } catch (const Stopped&) {
        result.stopped = true;
    } catch (const std::exception& e) {
        result.failure = e.what();
    }
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    journey.finish();
    return result;
}

}  // namespace rodovia

// The vehicle table and every truck built from it, driven as the map's truck is configured.
#include "engine/vehicle/vehicle_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine_types.h"
#include "engine/core/text_file.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/trailer.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene_loader.h"
#include "engine/vehicle/vehicle_model.h"
#include "engine/vehicle/vehicle_module.h"

namespace rodovia {
namespace {

using nlohmann::json;

// A namespace-scope string, ready before the first test body runs; the lazily built statics below
// read it when a test first calls them.
const std::string kAssets = RODOVIA_ASSETS_DIR;

// Built on the first call and kept until the program ends, so the many rigs share one registry.
// The component types have to be in it before a scene is loaded, because the JSON below refers to
// them by name, such as RigidBody or VehicleModel.
const TypeRegistry& registry() {
    static const TypeRegistry r = [] {
        TypeRegistry t;
        registerEngineTypes(t);
        registerPhysicsComponents(t);
        registerVehicleComponents(t);
        return t;
    }();
    return r;
}

// Loads the real vehicles.json once and keeps it unchanged, so pointers to its specs stay valid
// for the whole run. A load error is recorded as a test failure and leaves an empty table, which
// then also fails the count in trucks().
const VehicleTable& table() {
    static const VehicleTable t = [] {
        auto loaded = VehicleTable::loadFile(kAssets + "/config/vehicles.json");
        EXPECT_TRUE(loaded) << loaded.error;
        return loaded ? std::move(*loaded.table) : VehicleTable{};
    }();
    return t;
}

// The map's drivable truck as the world scene has it: its physics components, and where each
// body puts its model's origin.
struct MapTruck {
    json components = json::array();
    json modelOrigin;
};

// Reads the world scene once. The object with id truck gives the physics components and the one
// with id truck0 gives the model's offset; the two are found independently, so their order in the
// scene does not matter. Renaming either id there breaks the rigs here.
const MapTruck& mapTruck() {
    static const MapTruck t = [] {
        MapTruck m;
        auto text = readWholeFile(kAssets + "/scenes/world.json");
        EXPECT_TRUE(text);
        // A missing file becomes an empty object instead of a parse exception, so the failure
        // shows up as the two expectations, the unread text and a component count of 0 instead of
        // 3.
        const json scene = json::parse(text.value_or("{}"));
        for (const json& o : scene.value("objects", json::array())) {
            if (o.value("id", "") == "truck") {
                for (const json& c : o["components"]) {
                    const std::string type = c.value("type", "");
                    if (type == "RigidBody" || type == "BoxCollider" ||
                        type == "VehicleController") {
                        json copy = c;
                        // The rig's scene holds just the ground, the truck, its body and perhaps a
                        // trailer, so a wheel list written for the map's objects is left out.
                        // Erasing works on the copy, and a missing key is no error.
                        if (type == "VehicleController") copy.erase("wheelObjects");
                        m.components.push_back(copy);
                    }
                }
            }
            if (o.value("id", "") == "truck0") m.modelOrigin = o["position"];
        }
        EXPECT_EQ(m.components.size(), 3u) << "the map's truck has its body, box and controller";
        return m;
    }();
    return t;
}

TEST(VehicleTable, TheTableNamesWhatIsWrongAndWhere) {
    // The valid text that the cases below damage one piece at a time. They look up their pieces as
    // exact substrings, so a change of spacing, line breaks or numbers here must be repeated in
    // the case that uses it.
    const std::string good = R"({"vehicles": {"t": {"class": "light", "mass": 5000,
        "centerOfMass": [0, 1, -1], "wheelRadius": 0.5, "track": 2.2,
        "axles": [{"z": 0, "steered": true, "driven": false},
                  {"z": -3.6, "steered": false, "driven": true}],
        "engine": {"powerKw": 100, "peakTorque": 600, "torqueCurve": [[600, 0.5], [1500, 1]],
                   "idleRpm": 600, "shiftUpRpm": 1900, "shiftDownRpm": 1000,
                   "redlineRpm": 2400, "engineBrake": 0.3},
        "gears": [6, 3, 1], "reverseGear": 5, "finalDrive": 4, "topSpeedKmh": 100,
        "brakeForce": 25000,
        "colliders": {"cab": {"center": [0, 1.6, 0], "size": [2.5, 2, 2]},
                      "body": {"center": [0, 2, -3], "size": [2.5, 2.4, 4]}},
        "camera": {"distance": 10, "height": 4, "lookAt": [0, 2, -1.8]},
        "mounts": {"spoiler": {"position": [0, 2.9, -0.5]},
                   "skirts": {"position": [0, 0.6, -1.8], "scale": [1, 1, 2.4]}}}}})";
    auto ok = VehicleTable::parse(good, "v.json");
    ASSERT_TRUE(ok) << ok.error;
    ASSERT_NE(ok.table->find("t"), nullptr);
    EXPECT_EQ(ok.table->find("t")->axles.size(), 2u);
    EXPECT_FALSE(ok.table->find("t")->trailer);
    // A mount without a scale keeps the part's size; moving the data moves the mounts too.
    const VehicleSpec moved = ok.table->find("t")->shifted({0, -1, 2});
    // Shifting by (0, -1, 2) takes the spoiler's z from -0.5 to 1.5 and the skirts' y from 0.6 to
    // -0.4. Scales are sizes, not places, so they stay at 1 and 2.4.
    EXPECT_FLOAT_EQ(moved.mounts.at("spoiler").position.z, 1.5f);
    EXPECT_FLOAT_EQ(moved.mounts.at("spoiler").scale.z, 1.0f);
    EXPECT_FLOAT_EQ(moved.mounts.at("skirts").position.y, -0.4f);
    EXPECT_FLOAT_EQ(moved.mounts.at("skirts").scale.z, 2.4f);

    // Replaces from by to in the good text and expects the parser's message to begin with error.
    struct Case {
        std::string from, to, error;
    };
    // An error starts with the label given to parse, then the path to the fault, with array items
    // counted from 0. The "x" that replaces the second gear is gears/1, and 500 after 600 in the
    // torque curve is torqueCurve/1/0. Where a misspelt key also leaves a required one absent, as
    // with "vehicle" or "place", the unknown key is the one expected in the message.
    const Case cases[] = {
        {R"("mass": 5000)", R"("mass": -1)", "v.json: /vehicles/t/mass: expected a positive"},
        {R"("gears": [6, 3, 1])", R"("gears": [6, "x", 1])",
         "v.json: /vehicles/t/gears/1: expected a number"},
        {R"("track": 2.2,)", R"("track": 2.2, "trak": 2,)", "v.json: /vehicles/t/trak: unknown"},
        {R"("brakeForce": 25000,)", "", "v.json: /vehicles/t: missing \"brakeForce\""},
        {R"({"z": -3.6, "steered": false, "driven": true})",
         R"({"z": -3.6, "steered": false, "driven": false})",
         "v.json: /vehicles/t/axles: expected at least one driven axle"},
        {R"([[600, 0.5], [1500, 1]])", R"([[600, 0.5], [500, 1]])",
         "v.json: /vehicles/t/engine/torqueCurve/1/0: expected the rpm to rise"},
        {R"("lookAt": [0, 2, -1.8])", R"("lookAt": [0, 2])",
         "v.json: /vehicles/t/camera/lookAt: expected three numbers"},
        {R"({"vehicles")", R"({"vehicle")", "v.json: /vehicle: unknown key"},
        {R"("scale": [1, 1, 2.4])", R"("scale": [1, 0, 2.4])",
         "v.json: /vehicles/t/mounts/skirts/scale: expected scales > 0"},
        {R"({"position": [0, 2.9, -0.5]})", R"({"place": [0, 2.9, -0.5]})",
         "v.json: /vehicles/t/mounts/spoiler/place: unknown key"},
        {R"({"position": [0, 2.9, -0.5]})", R"({"position": [0, 2.9, -0.5], "on": "roof"})",
         "v.json: /vehicles/t/mounts/spoiler/on: expected \"trailer\""},
    };
    for (const Case& c : cases) {
        std::string text = good;
        const size_t at = text.find(c.from);
        // Without this stop, a case whose piece is no longer in the text would call replace with
        // npos, which throws, instead of naming the stale case.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        auto bad = VehicleTable::parse(text, "v.json");
        EXPECT_FALSE(bad) << c.to;
        // Searching backwards from position 0 can match just at the start, so this is a
        // starts-with test. The rest of the message may be reworded freely.
        EXPECT_EQ(bad.error.rfind(c.error, 0), 0u) << bad.error;
    }
    EXPECT_NE(VehicleTable::parse("{", "v.json").error.find("v.json: not valid JSON"),
              std::string::npos);
    EXPECT_NE(VehicleTable::loadFile("/no/such/vehicles.json").error.find("cannot open"),
              std::string::npos);
}

// One truck of the table on a flat ground (or one sloping `grade` uphill along +z).
struct Rig {
    // Builds the world, installs physics, loads a scene written as JSON and lets it run for 3 s,
    // so a test gets a truck already standing on its wheels. The grade is a ratio of rise to run,
    // 0 for flat ground.
    explicit Rig(const std::string& model, float grade = 0, bool withTrailer = false) {
        WorldOptions o;
        o.assetsDir = kAssets;
        world = std::make_unique<World>(registry(), PreferenceStore::inMemory(), o);
        installPhysics(*world);
        // A grade of 0.04 gives a pitch of about -2.29 degrees. Ground and truck take the same
        // pitch, so the truck starts parallel to the slope and its wheels meet it together.
        const float pitch = -std::atan(grade) * 57.29578f;  // nose up along +z
        json truck = {{"id", "truck"},
                      {"position", {0, 1.25, 0}},
                      {"rotation", {pitch, 0, 0}},
                      {"components", mapTruck().components}};
        json objects = json::array({
            {{"id", "ground"},
             {"position", {0, -0.5, 0}},
             {"rotation", {pitch, 0, 0}},
             {"components", {{{"type", "BoxCollider"}, {"size", {20000, 1, 20000}}}}}},
            truck,
            {{"id", "body"},
             {"parent", "truck"},
             {"position", mapTruck().modelOrigin},
             {"components",
              {{{"type", "VehicleModel"}, {"model", model}, {"separateTrailer", withTrailer}}}}},
        });
        // The Trailer component finds the tractor and the towed body by their ids, truck and
        // trailer. The model's separateTrailer flag is set from the same argument, so the two
        // halves of the setup agree. The mass of 1000 and the unsized box are just starting
        // values: the trailer test expects the masses of both bodies to add up to the spec's.
        if (withTrailer) {
            objects.push_back(
                {{"id", "trailerRig"},
                 {"components",
                  {{{"type", "Trailer"}, {"tractor", "truck"}, {"body", "trailer"}}}}});
            objects.push_back({{"id", "trailer"},
                               {"parent", "trailerRig"},
                               {"layer", 13},
                               {"components",
                                {{{"type", "RigidBody"}, {"mass", 1000}, {"angularDrag", 0.3}},
                                 {{"type", "BoxCollider"}}}}});
        }
        auto loaded = loadSceneJson(json{{"objects", objects}}, "test", registry());
        EXPECT_TRUE(loaded) << loaded.error();
        world->replaceScene(std::move(*loaded));
        run(150);  // built from its data and settled on its springs
    }
    // One step is 0.02 s, so 50 steps make a second. The step counts and time limits in the tests
    // below rest on this.
    void run(int steps) {
        for (int i = 0; i < steps; ++i) world->frame(0.02f);
    }
    SceneObject& truck() { return *world->findById("truck"); }
    // This and trailer() dereference the lookup directly, so call them just on a rig built with
    // withTrailer set.
    SceneObject& trailerBody() { return *world->findById("trailer"); }
    Trailer& trailer() { return *world->findById("trailerRig")->getComponent<Trailer>(); }
    VehicleController& vehicle() { return *truck().getComponent<VehicleController>(); }
    RigidBody& body() { return *truck().getComponent<RigidBody>(); }
    float kmh() { return vehicle().forwardSpeed() * 3.6f; }
    // Tests set a command once and then run many steps, relying on it to hold until the next call.
    // Throttle and brake go from 0 to 1, and a steer of 1 is full right lock.
    void drive(float throttle, float brake = 0, float steer = 0, bool handbrake = false) {
        vehicle().setCommand(DriveCommand{throttle, brake, steer, handbrake});
    }
    // Seconds of driving until `until` holds (or `limit` seconds).
    template <class F>
    float until(F done, float limit) {
        // The condition is tested before a step, so one that already holds returns 0 without
        // moving the world. If it does not come true, the result is about the limit, so a test
        // that bounds the time must use a limit above that bound. A condition that is constantly
        // false makes this a plain timed drive.
        float t = 0;
        while (!done() && t < limit) {
            run(1);
            t += 0.02f;
        }
        return t;
    }
    // The same, calling `each` before every step.
    template <class F, class G>
    float until(F done, G each, float limit) {
        // A step runs in the order condition, callback, frame. A command given in the callback
        // therefore acts in the very next frame, and whatever the callback measures is the state
        // before that frame.
        float t = 0;
        while (!done() && t < limit) {
            each();
            run(1);
            t += 0.02f;
        }
        return t;
    }

    std::unique_ptr<World> world;
};

// The table's trucks (it holds the traffic's vehicles too, which tests/game/world drives).
std::vector<std::pair<std::string, const VehicleSpec*>> trucks() {
    // The pointers lead into the static table, so they outlive the returned vector.
    std::vector<std::pair<std::string, const VehicleSpec*>> out;
    for (const auto& [name, spec] : table().all())
        if (name.starts_with("truck")) out.emplace_back(name, &spec);
    // Guards the loops below, which would pass without checking anything if the list came back
    // empty. Adding or removing a truck in the data means changing this number.
    EXPECT_EQ(out.size(), 20u);
    return out;
}

// The allowed range of seconds from standing to 60 km/h at full throttle.
struct ClassTarget {
    float zeroToSixtyMin, zeroToSixtyMax;
};

// A class other than "heavy" gets the light range, including a name that is new or misspelt in the
// data.
ClassTarget targetOf(const std::string& vehicleClass) {
    if (vehicleClass == "heavy") return {20, 30};
    return {8, 12};
}

TEST(VehicleData, EveryTruckIsBuiltFromItsModelsData) {
    for (const auto& [name, truck] : trucks()) {
        const VehicleSpec& spec = *truck;
        SCOPED_TRACE(name);
        Rig r(name);
        // Has to be an ASSERT, since the next line dereferences the spec.
        ASSERT_NE(r.vehicle().spec(), nullptr);
        EXPECT_EQ(r.vehicle().spec()->name, name);
        EXPECT_FLOAT_EQ(r.body().mass, spec.mass);
        // Two wheels to an axle, so a spec with three axles must give six wheels.
        EXPECT_EQ(r.vehicle().wheelCount(), static_cast<int>(spec.axles.size()) * 2);
        EXPECT_EQ(r.vehicle().wheelsOnGround(), r.vehicle().wheelCount());
        // The collider spans the model from its nose to its tail.
        const auto* box = r.truck().getComponent<BoxCollider>();
        const BoxSpec bounds = spec.bounds(true);
        EXPECT_NEAR(box->size.z, bounds.size.z, 1e-3);
        // The spec's bounds are in the model's frame but the collider sits on the truck, whose
        // origin differs from the model's. Adding the model's z offset brings both centres into
        // the truck's frame; sizes need no such shift.
        const float origin = mapTruck().modelOrigin[2].get<float>();
        EXPECT_NEAR(box->center.z, bounds.center.z + origin, 1e-3);
    }
}

// The fitted parts of every model sit on it: the spoiler and the Px fairing on its roof, the
// skirts between its wheels, the tailgate at the tail of its load with the speaker box inside.
TEST(VehicleData, EveryPartFitsEachTrucksOwnShape) {
    for (const auto& entry : table().all()) {
        const std::string& name = entry.first;
        const VehicleSpec& spec = entry.second;
        if (!name.starts_with("truck")) continue;  // the road's traffic wears no parts
        SCOPED_TRACE(name);
        // A box is a centre and full sizes, so its faces lie half a size away. A cab centred at y
        // 1.6 and 2 high has its roof at 2.6. The front is towards +z.
        const float roof = spec.cab.center.y + spec.cab.size.y / 2;
        const float cabFront = spec.cab.center.z + spec.cab.size.z / 2;
        const float cabBack = spec.cab.center.z - spec.cab.size.z / 2;
        // A missing mount is reported and replaced by a default one, so the remaining checks still
        // run for that truck and may add failures of their own.
        auto mount = [&](const char* part) {
            auto it = spec.mounts.find(part);
            EXPECT_NE(it, spec.mounts.end()) << part;
            return it == spec.mounts.end() ? MountSpec{} : it->second;
        };
        const MountSpec spoiler = mount("spoiler"), px = mount("px");
        EXPECT_NEAR(spoiler.position.y, roof, 0.05);
        EXPECT_GT(spoiler.position.z, cabBack);
        EXPECT_LT(spoiler.position.z, cabFront);
        // The fairing stands on the cab's roof, in front of the sleeper box where there is one.
        const bool onRoof = std::abs(px.position.y - roof) < 0.05f;
        // With a sleeper box, the cab's box reaches the sleeper's top, and the roof in front of it
        // lies half a metre lower. That is the second height the fairing may stand at.
        const bool beforeSleeper = std::abs(px.position.y - (roof - 0.5f)) < 0.05f;
        EXPECT_TRUE(onRoof || beforeSleeper) << px.position.y << " against a roof at " << roof;
        EXPECT_LT(px.position.z, cabFront);
        // The fairing reaches 1.3 behind its mount and the spoiler 0.25 ahead of its own. With a
        // spoiler at z -0.5, the fairing would have to stand ahead of z 1.05.
        EXPECT_GT(px.position.z - 1.3f, spoiler.position.z + 0.25f) << "the fairing's tail "
                                                                       "hits the spoiler";
        const MountSpec skirts = mount("pxSkirts");
        // The free space runs from the back edge of the first axle's wheels to the front edge of
        // the last one's, which takes the axles to be listed from front to back. With axles at 0
        // and -3.6 and a radius of 0.5 it is -0.5 to -3.1, and skirts at -1.8 scaled to 2.4 reach
        // from -0.6 to -3.0, so they fit.
        const float front = spec.axles.front().z - spec.wheelRadius;
        const float rear = spec.axles.back().z + spec.wheelRadius;
        EXPECT_LT(skirts.position.z + skirts.scale.z / 2, front);
        EXPECT_GT(skirts.position.z - skirts.scale.z / 2, rear);
        const MountSpec lid = mount("tailgate"), speaker = mount("speaker");
        EXPECT_EQ(lid.onTrailer, speaker.onTrailer);
        // Ends the test on a mismatch, because the lines below read trailerBox whenever the
        // tailgate is on a trailer.
        ASSERT_EQ(lid.onTrailer, spec.trailerBox.has_value()) << "a rig's load is its trailer";
        // A trailer's frame has its origin over the middle of its box.
        const BoxSpec all = lid.onTrailer ? BoxSpec{{}, spec.trailerBox->size} : spec.bounds(true);
        // The tail is the lowest z of the load. For a trailer the box is centred on 0, so a 12 m
        // one ends at -6 and its tailgate must sit below -5.5.
        const float tail = all.center.z - all.size.z / 2;
        EXPECT_LT(lid.position.z - tail, 0.5f) << "the tailgate closes the tail of the load";
        EXPECT_GT(speaker.position.z, lid.position.z) << "the speaker box stands behind it";
        EXPECT_LT(speaker.position.z - lid.position.z, 0.3f);
        EXPECT_LE(lid.scale.x, all.size.x + 1e-3f);
    }
}

// The class table: acceleration, top speed, braking, rest and tipping, for every truck.
TEST(VehicleData, EveryTruckMeetsItsClassTargets) {
    for (const auto& [name, truck] : trucks()) {
        const VehicleSpec& spec = *truck;
        SCOPED_TRACE(name + " (" + spec.vehicleClass + ")");
        const ClassTarget target = targetOf(spec.vehicleClass);
        Rig r(name);

        // At rest it stays at rest: no rocking, no creep on the speedometer.
        const Vector3 parked = r.truck().transform.position();
        // Two seconds without a command. Speed and spin are checked at the end, and the distance
        // from the parked spot catches a slow creep that either of them could miss.
        r.run(100);
        EXPECT_LT(r.body().angularVelocity().magnitude(), 0.02f);
        EXPECT_LT(r.body().velocity().magnitude(), 0.02f);
        EXPECT_LT((r.truck().transform.position() - parked).magnitude(), 0.02f);

        r.drive(1);
        // The limit of 60 s lies well above both classes' upper bounds, so a truck that does not
        // reach 60 km/h fails the maximum below.
        const float sixty = r.until([&] { return r.kmh() >= 60; }, 60);
        EXPECT_GE(sixty, target.zeroToSixtyMin);
        EXPECT_LE(sixty, target.zeroToSixtyMax);
        EXPECT_GE(r.vehicle().gear(), 2) << "the gearbox shifts up on the way";
        // Another 90 s at full throttle, long enough for the speed to level out before the top
        // speed is judged.
        r.until([] { return false; }, 90);
        EXPECT_GE(r.kmh(), 90);
        EXPECT_LE(r.kmh(), 120);
        EXPECT_LE(r.kmh(), spec.topSpeedKmh + 1);

        r.drive(0);
        // Coasts down to 80 km/h first, so the stopping distance is measured from the same speed
        // for trucks with different top speeds. From 22.2 m/s, 40 m means slowing by about 6.2
        // m/s² and 70 m by about 3.5.
        r.until([&] { return r.kmh() <= 80; }, 60);
        r.drive(0, 1);
        const Vector3 from = r.truck().transform.position();
        r.until([&] { return r.kmh() <= 0.5f; }, 20);
        const float stop = (r.truck().transform.position() - from).magnitude();
        EXPECT_GE(stop, 40);
        EXPECT_LE(stop, 70);
        r.drive(0);
        r.run(50);

        // A full-lock turn just under 30 km/h keeps every wheel down.
        r.drive(0.6f);
        r.until([&] { return r.kmh() >= 27; }, 30);
        int lifted = 0;
        float lowestUp = 1;
        // Eight seconds of turning, with the throttle switched on below 27 km/h and off above it
        // to hold the speed. The worst frame counts, so a wheel that lifts briefly and lands again
        // is still seen.
        for (int i = 0; i < 400; ++i) {
            const float kmh = r.kmh();
            r.drive(kmh < 27 ? 0.6f : 0, 0, 1);
            r.run(1);
            lifted = std::max(lifted, r.vehicle().wheelCount() - r.vehicle().wheelsOnGround());
            lowestUp = std::min(lowestUp, r.truck().transform.up().y);
        }
        // One wheel off the ground at a time is tolerated. An up vector with y above 0.97 is a
        // lean of less than about 14 degrees.
        EXPECT_LE(lifted, 1);
        EXPECT_GT(lowestUp, 0.97f);
    }
}

TEST(VehicleData, TheHandbrakeHoldsEveryTruckOnAFourPercentGrade) {
    for (const auto& [name, spec] : trucks()) {
        SCOPED_TRACE(name);
        Rig r(name, 0.04f);
        r.drive(0, 0, 0, true);
        // Half a second lets the truck sink back against the handbrake before its place is noted.
        // It may then move less than 5 cm in the following 5 s.
        r.run(25);
        const Vector3 held = r.truck().transform.position();
        r.run(250);
        EXPECT_LT((r.truck().transform.position() - held).magnitude(), 0.05f);
        EXPECT_LT(std::abs(r.kmh()), 0.2f);
    }
}

TEST(VehicleData, AnEmptyTankGivesNoPullButTheTruckStillBrakesAndSteers) {
    Rig r("truck01");
    // The empty tank is played by switching the engine off, while full throttle stays commanded.
    r.vehicle().engineOn = false;
    r.drive(1);
    r.run(150);
    EXPECT_LT(std::abs(r.kmh()), 0.5f);
    // The throttle command from above is still in force, so switching the engine on is enough to
    // set the truck moving. That shows the earlier standstill came from the engine and not from
    // the command.
    r.vehicle().engineOn = true;
    r.run(150);
    EXPECT_GT(r.kmh(), 5);
    r.vehicle().engineOn = false;
    r.drive(1, 0, 1);
    // The truck is still rolling from the pull above, so steering and braking are tried in motion
    // with a dead engine.
    r.run(50);
    EXPECT_GT(std::abs(r.vehicle().steerAngle()), 5);
    r.drive(0, 1);
    r.until([&] { return r.kmh() <= 0.3f; }, 10);
    EXPECT_LT(r.kmh(), 0.5f);
}

TEST(VehicleData, ATriggerPressedPartWayPullsInProportion) {
    float speeds[2];
    const float amounts[2] = {0.4f, 1.0f};
    for (int i = 0; i < 2; ++i) {
        Rig r("truck00");
        // No drive() here: the throttle has to come through the world's input, as it does for a
        // player. The key is held in both runs and just its amount differs.
        r.world->input().setKeyHeld("w", true);
        r.world->input().setKeyAmount("w", amounts[i]);
        r.run(100);
        EXPECT_NEAR(r.vehicle().throttle(), amounts[i], 1e-3);
        speeds[i] = r.kmh();
    }
    // The first check rules out a partial press that does nothing, which would pass the second
    // one.
    EXPECT_GT(speeds[0], 1);
    EXPECT_LT(speeds[0], speeds[1] * 0.7f);
}

TEST(VehicleData, TheLockNarrowsWithSpeed) {
    Rig r("truck00");
    r.drive(0, 0, 1);
    r.run(50);
    // The lock after a second at rest is the yardstick. The truck then straightens, speeds up to
    // 80 km/h and steers fully again under half throttle, and must turn its wheels less than half
    // as far.
    const float standing = r.vehicle().steerAngle();
    r.drive(1, 0, 0);
    r.until([&] { return r.kmh() >= 80; }, 40);
    r.drive(0.5f, 0, 1);
    r.run(40);
    EXPECT_LT(r.vehicle().steerAngle(), standing * 0.5f);
}

// A rig with its trailer on the hinge, through a right-angle junction turn at a crawl: the
// trailer swings out behind the tractor, follows it round and lines up again, its kingpin on
// the fifth wheel and every wheel down; a rig put elsewhere takes its trailer along.
TEST(VehicleData, ATrailerFollowsItsTractorThroughARightAngleTurn) {
    Rig r("truck07", 0, true);
    ASSERT_TRUE(r.trailer().attached());
    const VehicleSpec& spec = *table().find("truck07");
    EXPECT_LE(r.trailerBody().getComponent<RigidBody>()->mass, spec.trailer->mass);
    EXPECT_FLOAT_EQ(r.body().mass + r.trailerBody().getComponent<RigidBody>()->mass, spec.mass)
        << "the rig weighs the same";
    // The hitch is given in the model's frame, so the model's offset is added to express it in the
    // truck's.
    const json& o = mapTruck().modelOrigin;
    const Vector3 hitch =
        spec.trailer->hitch + Vector3{o[0].get<float>(), o[1].get<float>(), o[2].get<float>()};
    // The kingpin in the trailer's frame: ahead of its middle, at the hitch's height.
    const Vector3 kingpin{0, 0, spec.trailer->hitch.z - spec.trailerBox->center.z};
    // Takes both points to world space, the kingpin through the trailer and the hitch through the
    // truck. The distance is 0 when the joint holds perfectly.
    auto apart = [&] {
        return (r.trailerBody().transform.transformPoint(kingpin) -
                r.truck().transform.transformPoint(hitch))
            .magnitude();
    };
    EXPECT_LT(apart(), 0.05f);
    // Standing, the rig stays on its wheels, the trailer in line.
    r.run(100);
    EXPECT_LT(r.trailerBody().getComponent<RigidBody>()->velocity().magnitude(), 0.1f);
    EXPECT_LT(std::abs(r.trailer().articulation()), 1);

    const float startYaw = r.truck().transform.eulerAngles().y;
    // Degrees turned to the right, brought up to 0 or more. Starting at 350 and now at 20 gives
    // -330, which becomes 30.
    auto turned = [&] {
        float d = r.truck().transform.eulerAngles().y - startYaw;
        while (d < 0) d += 360;
        return d;
    };
    float most = 0, worstGap = 0, lowestUp = 1;
    // Keeps the extremes over all watched steps, since a joint that opens or a trailer that leans
    // in mid-turn may look fine again at the end.
    auto watch = [&] {
        most = std::max(most, std::abs(r.trailer().articulation()));
        worstGap = std::max(worstGap, apart());
        lowestUp = std::min(lowestUp, r.trailerBody().transform.up().y);
    };
    // Up to 12 km/h, then full right lock until the tractor has turned 90 degrees.
    r.until([&] { return r.kmh() >= 12; }, [&] { r.drive(0.5f); }, 20);
    // The upper bound of 180 matters at the start: a wobble of half a degree to the left reads as
    // 359.5, which would otherwise end the turn before it began.
    r.until([&] { return turned() >= 90 && turned() < 180; },
            [&] {
                r.drive(r.kmh() < 12 ? 0.4f : 0, 0, 1);
                watch();
            },
            30);
    EXPECT_GE(turned(), 90);
    EXPECT_GT(most, 20) << "the trailer swings in behind the turning tractor";
    // Straight on for a while: it lines up behind the tractor again.
    r.until([] { return false; },
            [&] {
                r.drive(r.kmh() < 12 ? 0.4f : 0);
                watch();
            },
            12);
    EXPECT_LT(std::abs(r.trailer().articulation()), 3);
    EXPECT_LT(worstGap, 0.1f) << "the kingpin stays on the fifth wheel";
    EXPECT_GT(lowestUp, 0.97f);
    EXPECT_EQ(r.vehicle().wheelsOnGround(), r.vehicle().wheelCount());

    // The rig as a whole meets the heavy class's pull: 0-60 km/h in 20-30 s.
    r.drive(0, 1);
    // Stops the rig first, so the time to 60 km/h is measured from standing as it is for the
    // single trucks.
    r.until([&] { return r.kmh() < 0.3f; }, 20);
    r.drive(1);
    const float sixty = r.until([&] { return r.kmh() >= 60; }, 60);
    EXPECT_GE(sixty, 20);
    EXPECT_LE(sixty, 30);

    // Put elsewhere (a teleport): the trailer comes along in the same step.
    r.drive(0);
    // Just the tractor is moved; the trailer must follow by itself. The rig is still rolling at
    // about 60 km/h, or 0.33 m a step, so a trailer one step late would miss the 0.1 m allowed
    // below.
    r.truck().transform.setPosition(r.truck().transform.position() + Vector3{200, 0, 0});
    r.run(1);
    EXPECT_LT(apart(), 0.1f);
    r.run(100);
    EXPECT_LT(apart(), 0.1f);
    EXPECT_LT(std::abs(r.trailer().articulation()), 3);
}

}  // namespace
}  // namespace rodovia

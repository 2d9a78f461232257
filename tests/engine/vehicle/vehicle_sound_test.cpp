// The vehicle's sounds on a truck driven over flat ground, heard through the headless mix.
#include "engine/vehicle/vehicle_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_scene_system.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/headless_audio_system.h"
#include "engine/core/engine_types.h"
#include "engine/core/world.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/state_dump.h"
#include "engine/vehicle/vehicle_module.h"

namespace rodovia {
namespace {

using nlohmann::json;

// Adds the audio components to the engine, physics and vehicle ones, since the scenes here name
// AudioSource and VehicleSound.
const TypeRegistry& registry() {
    static const TypeRegistry r = [] {
        TypeRegistry t;
        registerEngineTypes(t);
        registerPhysicsComponents(t);
        registerAudioComponents(t);
        registerVehicleComponents(t);
        return t;
    }();
    return r;
}

// A bare truck with fixed mass and box and a controller left at its defaults, so these tests do
// not depend on the vehicle table or the map. The audio system is headless and needs no sound
// device.
struct Truck {
    // The first argument holds the VehicleSound fields that a test wants to set, the second any
    // further scene objects. Physics and audio are installed before the scene comes in, and the
    // truck then gets 2 s to settle.
    explicit Truck(json sound = json::object(), json more = json::array()) {
        WorldOptions o;
        o.assetsDir = RODOVIA_ASSETS_DIR;
        world = std::make_unique<World>(registry(), PreferenceStore::inMemory(), o);
        installPhysics(*world);
        world->ownSystem(std::make_unique<AudioSceneSystem>(std::make_unique<HeadlessAudioSystem>(),
                                                            "headless"));
        // The type is filled in here, so callers pass just the fields. A null value, as an empty
        // pair of braces gives, turns into an object on this access.
        sound["type"] = "VehicleSound";
        json objects = json::array({
            {{"id", "ground"},
             {"position", {0, -0.5, 0}},
             {"components", {{{"type", "BoxCollider"}, {"size", {2000, 1, 2000}}}}}},
            {{"id", "truck"},
             {"position", {0, 1.2, 0}},
             {"components",
              {{{"type", "RigidBody"}, {"mass", 1500}},
               {{"type", "BoxCollider"}, {"size", {2, 1.2, 5}}, {"center", {0, 0.4, 0}}},
               {{"type", "VehicleController"}},
               sound}}},
        });
        for (json& extra : more) objects.push_back(extra);
        auto loaded = loadSceneJson(json{{"objects", objects}}, "test", registry());
        EXPECT_TRUE(loaded) << loaded.error();
        world->replaceScene(std::move(*loaded));
        run(100);  // settle on the suspension
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world->frame(0.02f);
    }
    // A key stays down until it is released by a second call with false.
    void hold(const char* key, bool held = true) { world->input().setKeyHeld(key, held); }
    SceneObject& truck() { return *world->findById("truck"); }
    VehicleSound& sound() { return *truck().getComponent<VehicleSound>(); }
    VehicleController& vehicle() { return *truck().getComponent<VehicleController>(); }
    RigidBody& body() { return *truck().getComponent<RigidBody>(); }
    // The three sources are reached through the sound component's own pointers, so the same
    // accessors serve sources it made itself and one that the scene refers to.
    AudioSource& engine() { return *sound().engineSource; }
    AudioSource& skid() { return *sound().skidSource; }
    AudioSource& brake() { return *sound().brakeSource; }

    std::unique_ptr<World> world;
};

TEST(VehicleSound, AtRestTheEngineIdlesAndTheTyresAndBrakesAreQuiet) {
    Truck t;
    EXPECT_TRUE(t.engine().isPlaying());
    EXPECT_TRUE(t.engine().loop);
    EXPECT_EQ(t.engine().clip, "sounds/engine_loop.wav");
    // Pitch 0.8 and volume 0.35 are the idle values, which the tests below take as the floor to
    // rise from.
    EXPECT_NEAR(t.engine().pitch(), 0.8f, 0.005f);  // a parked truck creeps a little
    EXPECT_NEAR(t.engine().volume(), 0.35f, 0.001f);
    EXPECT_EQ(t.sound().gear(), 1);
    EXPECT_FALSE(t.skid().isPlaying());
    EXPECT_FALSE(t.brake().isPlaying());
    // The sources it made are children of the truck, named for what they play.
    EXPECT_EQ(t.engine().gameObject().parent(), &t.truck());
    EXPECT_EQ(t.skid().gameObject().name, "SkidSound");
    EXPECT_EQ(t.world->log().errorCount(), 0u);
}

TEST(VehicleSound, ThrottleAndSpeedRaiseThePitchAndTheVolume) {
    Truck t(json{{"gears", 1}, {"topSpeed", 30}});  // one gear: the revs only rise with speed
    const float idlePitch = t.engine().pitch(), idleVolume = t.engine().volume();
    t.hold("w");
    // Two frames are 0.04 s, too short to gain speed, so a rise in pitch and volume here can come
    // just from the throttle.
    t.run(2);  // the throttle revs the engine before the truck gathers speed
    EXPECT_LT(t.vehicle().forwardSpeed(), 0.5f);
    EXPECT_GT(t.engine().pitch(), idlePitch);
    EXPECT_GT(t.engine().volume(), idleVolume);
    std::vector<float> pitches, speeds;
    // Eight samples half a second apart. The checks want strict growth, so the truck must still be
    // gaining speed 4 s in, and the sound's topSpeed of 30 leaves the single gear room for it.
    for (int i = 0; i < 8; ++i) {
        t.run(25);
        pitches.push_back(t.engine().pitch());
        speeds.push_back(t.vehicle().forwardSpeed());
    }
    for (std::size_t i = 1; i < pitches.size(); ++i) {
        EXPECT_GT(speeds[i], speeds[i - 1]);
        EXPECT_GT(pitches[i], pitches[i - 1]) << "at " << speeds[i] << " m/s";
    }
    const float fullVolume = t.engine().volume();
    EXPECT_GT(fullVolume, idleVolume + 0.3f);
    EXPECT_LE(t.engine().pitch(), 2.0f);
    // Off the throttle at speed: quieter and lower, yet above idle while it rolls.
    t.hold("w", false);
    t.run(25);
    EXPECT_LT(t.engine().volume(), fullVolume);
    EXPECT_LT(t.engine().pitch(), pitches.back());
    EXPECT_GT(t.engine().pitch(), idlePitch + 0.3f);
    // The sound the mix plays is the one the component set.
    EXPECT_FLOAT_EQ(t.world->system<AudioSceneSystem>()->audio().pitch(SourceId{1}),
                    t.engine().pitch());
}

// The loudest frequency of the mix, Hz, to 2.9 Hz.
double peakHz(World& world) {
    AudioSystem& audio = world.system<AudioSceneSystem>()->audio();
    // The bins split the range from 0 to half the output rate evenly. At 48 kHz that is 24000 /
    // 8192, or about 2.9 Hz a bin, so a peak in bin 10 reads as 29.3 Hz.
    std::vector<float> bins(8192);
    EXPECT_TRUE(audio.spectrum(bins));
    const auto top = std::max_element(bins.begin(), bins.end()) - bins.begin();
    return static_cast<double>(top) * audio.outputSampleRate() / 2.0 /
           static_cast<double>(bins.size());
}

TEST(VehicleSound, TheMixCarriesTheEnginesPitch) {
    Truck t(json{{"gears", 1}, {"topSpeed", 20}});
    const double idleHz = peakHz(*t.world);  // the idle's firing rate, about 30 Hz
    EXPECT_GT(idleHz, 15);
    const float idlePitch = t.engine().pitch();
    t.hold("w");
    t.run(400);
    // The pitch is a playback rate, so raising it by some factor should move the loudest partial
    // by the same factor. One bin is about a tenth of the idle's 30 Hz, which the 15 percent
    // tolerance below has to absorb.
    const double ratio = t.engine().pitch() / idlePitch;
    // A change of more than double stands well clear of that tolerance, so a mix that ignored the
    // pitch could not pass.
    ASSERT_GT(ratio, 2);
    // The same partial leads, moved up by the pitch (the window also hears the last 0.3 s).
    EXPECT_NEAR(peakHz(*t.world) / idleHz, ratio, 0.15 * ratio);
}

TEST(VehicleSound, AnUpShiftDropsTheRevs) {
    Truck t(json{{"gears", 4}, {"topSpeed", 16}});  // a gear every 4 m/s
    t.hold("w");
    int gear = 1;
    float revsBefore = 0;
    int shifts = 0;
    // Runs frame by frame until fourth gear, or for 400 passes at most, so a gearbox that gets
    // stuck fails the count of shifts instead of hanging the test.
    for (int i = 0; i < 400 && t.sound().gear() < 4; ++i) {
        t.run(1);
        if (t.sound().gear() > gear) {
            EXPECT_EQ(t.sound().gear(), gear + 1);
            // The revs ease down and do not jump, so they are compared 0.2 s after the shift. A
            // check in the shift's own frame would see them still high.
            t.run(10);  // eased down to the shift revs
            EXPECT_LT(t.sound().revs(), revsBefore - 0.2f) << "into gear " << t.sound().gear();
            gear = t.sound().gear();
            ++shifts;
        }
        // Holds the revs of the frame before the next one, so at a shift it still has the value
        // reached in the old gear.
        revsBefore = t.sound().revs();
    }
    EXPECT_EQ(shifts, 3);
    // The dump shows what the sound does.
    const json dumped = dumpState(*t.world)["objects"]["truck"]["components"]["VehicleSound"];
    EXPECT_EQ(dumped["sound"]["gear"], 4);
    EXPECT_FLOAT_EQ(dumped["sound"]["enginePitch"].get<float>(), t.engine().pitch());
    EXPECT_EQ(dumped["sound"]["skid"], 0.0);
}

TEST(VehicleSound, ReversingStaysInFirstGear) {
    Truck t;
    // Already rolling backwards, the truck takes the S key as reverse throttle and not as the
    // brake, which the throttle check below confirms.
    t.body().setVelocity({0, 0, -12});
    t.hold("s");  // rolling backwards: it reverses
    t.run(20);
    ASSERT_LT(t.vehicle().forwardSpeed(), -8);
    EXPECT_EQ(t.vehicle().throttle(), 1);
    EXPECT_EQ(t.sound().gear(), 1);
    // Choosing a gear from the bare speed would have shifted up at 8 m/s or more; here the revs
    // stay near their top instead.
    EXPECT_GT(t.sound().revs(), 0.95f);  // far past the top of first gear
}

TEST(VehicleSound, TyresThatGripAreSilent) {
    // The speed is set directly on the body, in m/s along the truck's nose. A null key means that
    // nothing is pressed.
    struct Case {
        const char* what;
        float speed;
        const char* key;  // held throughout
    } cases[] = {
        {"coasting straight", 15, nullptr},
        {"pulling straight", 15, "w"},
        {"a slow turn at full lock", 5, "d"},
    };
    for (const Case& c : cases) {
        Truck t;
        t.body().setVelocity({0, 0, c.speed});
        if (c.key) t.hold(c.key);
        // Checked in each of 100 frames, so even a single short chirp fails.
        for (int i = 0; i < 100; ++i) {
            t.run(1);
            ASSERT_FALSE(t.skid().isPlaying())
                << c.what << ", frame " << i << ", slip " << t.vehicle().slipSpeed();
            ASSERT_EQ(t.sound().skidLevel(), 0.0f) << c.what;
        }
        // Shows that the silence was that of a rolling truck, not of one that had stopped.
        EXPECT_GT(t.vehicle().forwardSpeed(), c.speed / 2) << c.what;
    }
}

TEST(VehicleSound, ASidewaysSlideSkidsUntilTheTyresGripAgain) {
    Truck t;
    // Nearly all of the speed is across the tyres, so they slide at once instead of rolling.
    t.body().setVelocity({9, 0, 2});  // sliding to the right, facing +z
    t.run(2);
    EXPECT_GT(t.vehicle().slipSpeed(), 6);
    EXPECT_TRUE(t.skid().isPlaying());
    EXPECT_EQ(t.skid().clip, "sounds/tyre_skid.wav");
    EXPECT_NEAR(t.skid().volume(), 0.8f, 0.01f);  // full skid
    float level = t.sound().skidLevel();
    bool quieter = false;
    // Waits up to 3 s for the skid to end by itself. The flag stays set once the level has dropped
    // below the first reading, which shows that the level fell while the slide lasted or as it
    // ended.
    for (int i = 0; i < 150 && t.skid().isPlaying(); ++i) {
        t.run(1);
        quieter = quieter || t.sound().skidLevel() < level;
    }
    EXPECT_TRUE(quieter);
    EXPECT_FALSE(t.skid().isPlaying()) << "slip " << t.vehicle().slipSpeed();
}

TEST(VehicleSound, TheHandbrakeAtSpeedSkids) {
    // The same handbrake at two speeds: 12 m/s must skid, while 1 m/s must stay quiet.
    struct Case {
        float speed;
        bool skids;
    } cases[] = {{12, true}, {1, false}};
    for (const Case& c : cases) {
        Truck t;
        t.body().setVelocity({0, 0, c.speed});
        t.run(1);
        t.hold("space");
        t.run(3);
        EXPECT_EQ(t.skid().isPlaying(), c.skids) << c.speed;
    }
}

TEST(VehicleSound, TheBrakeSoundsOncePerPressAtSpeed) {
    Truck t;
    t.body().setVelocity({0, 0, 20});
    t.run(1);
    int starts = 0;
    bool was = false;
    // Counts the changes from silent to playing. The last state is kept between calls, so a clip
    // that plays on from one call into the next is not counted twice.
    auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            t.run(1);
            const bool now = t.brake().isPlaying();
            starts += now && !was;
            was = now;
        }
    };
    t.hold("s");
    watch(1);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(t.brake().loop);
    // Held for longer than the clip (1.2 s): it ends and does not come back.
    watch(90);
    // The brake is still applied after the clip has run out, so the missing second start is not
    // due to the press having ended.
    EXPECT_GT(t.vehicle().braking(), 0);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(t.brake().isPlaying());
    // A second press at speed plays it again.
    t.hold("s", false);
    // Braking has used up the speed, so it is set back to 20 m/s. The five frames with the key up
    // let the next press register as a new one.
    t.body().setVelocity({0, 0, 20});
    watch(5);
    t.hold("s");
    watch(5);
    EXPECT_EQ(starts, 2);
    // A press while barely moving is silent.
    t.hold("s", false);
    t.body().setVelocity({0, 0, 2});
    // The 1.2 s let the second press's clip run out. Were it still playing, a wrong third start
    // would go unnoticed in the count.
    watch(60);
    t.hold("s");
    watch(5);
    // The truck does brake at this low speed, so the silence is a matter of speed and not of a
    // press that was ignored.
    EXPECT_GT(t.vehicle().braking(), 0);
    EXPECT_EQ(starts, 2);
}

TEST(VehicleSound, AReferencedSourceKeepsItsClipAndNoChildIsMade) {
    // With playOnAwake off, the source does not start by itself, so when it plays below, the
    // vehicle sound has started it.
    json box = {{"id", "engine_box"},
                {"components",
                 {{{"type", "AudioSource"}, {"clip", "sounds/horn.wav"}, {"playOnAwake", false}}}}};
    Truck t({{"engineSource", "engine_box"}}, {box});
    EXPECT_EQ(&t.engine().gameObject(), t.world->findById("engine_box"));
    EXPECT_EQ(t.engine().clip, "sounds/horn.wav");
    EXPECT_TRUE(t.engine().loop);
    EXPECT_TRUE(t.engine().isPlaying());
    EXPECT_NEAR(t.engine().pitch(), 0.8f, 0.005f);  // a parked truck creeps a little
    EXPECT_EQ(t.world->find("EngineSound"), nullptr);
    // Just the engine was given a source; the skid still gets a child of its own.
    EXPECT_NE(t.world->find("SkidSound"), nullptr);
    EXPECT_EQ(t.world->log().errorCount(), 0u);
}

TEST(VehicleSound, WithoutAVehicleItSaysSoOnceAndStaysSilent) {
    json lone = {{"id", "lone"}, {"components", {{{"type", "VehicleSound"}}}}};
    Truck t({}, {lone});
    t.run(10);
    // The lone component has been through 110 frames by now, 100 of them in the constructor, so an
    // error logged each frame would show as a much larger count. The working truck beside it adds
    // none.
    EXPECT_EQ(t.world->log().errorCount(), 1u);
    EXPECT_TRUE(t.world->log().contains("VehicleSound on 'lone'"));
}

}  // namespace
}  // namespace rodovia

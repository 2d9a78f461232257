/*
 * Plays the road scene and checks what the truck's speed leads to at the radar: the reading, the
 * fine, the warning and the money. Cases place the truck short of the radar volume with a set
 * velocity, play enough frames for it to get there, then read the speedometer component and the
 * static DataGame wallet. The expected sums assume that the wallet starts at zero in a new
 * GameSession. The last case also loads small scenes from JSON to check the range of
 * decimalPlaces.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics_system.h"
#include "engine/scene/scene_loader.h"
#include "game/road/SpeedOMeter.h"
#include "tests/game/road/road_session.h"

namespace rodovia {
namespace {

using namespace testing;

// The reading is already converted to the chosen unit and rounded to decimalPlaces, so tests may
// compare it exactly with whole numbers.
float speed(GameSession& s) { return component<SpeedOMeter>(s, "truck").currentSpeed; }

// The radar volume spans z 198..202; from z = 185 the truck's nose is there within 0.4 s.
json passRadar(GameSession& s, float kmh) {
    // Dividing by 3.6 turns km/h into m/s. At 80 km/h, about 22.2 m/s, the 40 frames of 1/60 s
    // carry the truck some 15 m, so its nose goes from z = 189 to about 204 and enters the volume.
    s.play(driveFrom(185, kmh / 3.6f));
    return s.play({frames(40)});
}

TEST(Radar, SpeedingIsFinedAndShownAndTheWalletSavesTheFine) {
    GameSession s("road");
    s.play({frames(1)});
    passRadar(s, 100);
    EXPECT_EQ(speed(s), 100.0f);
    EXPECT_EQ(text(s, "speed"), "100 km/h");
    EXPECT_TRUE(s.active("fineWarning"));
    EXPECT_EQ(DataGame::Dinheiro, -150.0f);
    json d = s.play({frames(1)});
    EXPECT_EQ(d["prefs"]["Dinheiro"], -150.0);
    // The truck is put back to z = 185, outside the volume, so this is a second entry and the
    // total becomes 2 * -150.
    passRadar(s, 100);
    EXPECT_EQ(DataGame::Dinheiro, -300.0f) << "every pass is fined";
}

TEST(Radar, ASpeedAtTheLimitIsNotFinedAndHidesTheWarning) {
    GameSession s("road");
    // The warning is switched on first, so finding it off after the pass proves that the pass hid
    // it.
    s.play({frames(1), {{"activate", "fineWarning"}, {"active", true}}});
    passRadar(s, 80);
    EXPECT_EQ(speed(s), 80.0f);
    EXPECT_FALSE(s.active("fineWarning"));
    EXPECT_EQ(DataGame::Dinheiro, 0.0f);
}

TEST(Radar, TrafficInTheRadarDoesNotCheckThePlayersSpeed) {
    GameSession s("road");
    // The player speeds far from the radar while a car of traffic drives through it.
    s.play(driveFrom(0, 40));
    // In half-metre steps the car goes from z = 190 to 209.5 and is between 198 and 202 for i = 16
    // to 24. The truck covers only about 27 m in the same 40 frames.
    for (int i = 0; i < 40; ++i) {
        s.play({{{"move", "traffic"}, {"position", {-6, 0.75, 190 + 0.5 * i}}}, frames(1)});
    }
    // Without a truck over the limit the missing fine would prove nothing; 40 m/s is 144 km/h.
    EXPECT_GT(speed(s), 80.0f);
    EXPECT_EQ(DataGame::Dinheiro, 0.0f);
    EXPECT_FALSE(s.active("fineWarning"));
}

// The float speed of a body moving at v along z, as the speedometer computes it.
float kmh(float v) { return v * 3.6f; }
// The velocity whose km/h reading is exactly `target`.
float velocityFor(float target) {
    float v = target / 3.6f;
    // Dividing and multiplying by 3.6f both round, so the product can miss the target by a float
    // step or so. The loop moves v to the neighbouring float on the side of the target, and the
    // check below fails if 64 steps do not hit it.
    for (int i = 0; i < 64 && kmh(v) != target; ++i) {
        v = std::nextafter(v, kmh(v) < target ? 1e9f : -1e9f);
    }
    EXPECT_EQ(kmh(v), target);
    return v;
}

TEST(Radar, ReadingsRoundHalfToEvenBeforeTheComparison) {
    struct Case {
        float reading;
        float shown;
        bool fined;
    };
    // 80.5 goes down to the even 80 and escapes the fine although the raw reading is over the
    // limit, while 81.5 goes up to 82 and is fined.
    const Case cases[] = {{80.5f, 80, false}, {81.5f, 82, true}, {79.5f, 80, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reading);
        GameSession s("road");
        // Floating free of the road, so nothing but the set velocity moves it.
        s.world->system<PhysicsSystem>()->physics().setGravity({0, 0, 0});
        s.play({{{"move", "truck"}, {"position", {0, 3, 185}}},
                {{"set", "truck"},
                 {"component", "RigidBody"},
                 {"field", "velocity"},
                 {"value", {0, 0, velocityFor(c.reading)}}},
                frames(40)});
        EXPECT_EQ(speed(s), c.shown);
        EXPECT_EQ(DataGame::Dinheiro, c.fined ? -150.0f : 0.0f);
    }
}

TEST(Radar, AFallingTruckCountsAsSpeedInEitherUnit) {
    GameSession s("road");
    // From 500 m up, one second of falling ends far above the road, so the vertical velocity is
    // the speed being read.
    s.play(
        {{{"move", "truck"}, {"position", {0, 500, 0}}},
         {{"set", "truck"}, {"component", "SpeedOMeter"}, {"field", "decimalPlaces"}, {"value", 2}},
         {{"set", "truck"},
          {"component", "SpeedOMeter"},
          {"field", "previousText"},
          {"value", "Vel: "}},
         frames(60)});
    const float vy = component<RigidBody>(s, "truck").velocity().y;
    EXPECT_LT(vy, -9.0f);
    // Rounding to two decimals is off by at most 0.005; the rest of the tolerance is for float
    // error.
    EXPECT_NEAR(speed(s), -vy * 3.6f, 0.006f);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the text begins with the prefix.
    EXPECT_EQ(text(s, "speed").rfind("Vel: ", 0), 0u);
    EXPECT_TRUE(text(s, "speed").ends_with(" km/h"));
    s.play(
        {{{"set", "truck"}, {"component", "SpeedOMeter"}, {"field", "speedUnit"}, {"value", "mph"}},
         frames(1)});
    EXPECT_NEAR(speed(s), -component<RigidBody>(s, "truck").velocity().y * 2.23694f, 0.006f);
    EXPECT_TRUE(text(s, "speed").ends_with(" mph"));
}

TEST(Radar, DecimalPlacesOutsideZeroToFifteenAreRefusedWithTheirPlace) {
    // -1 and 16 lie just outside the accepted range, and the loop further down takes its two ends,
    // 0 and 15.
    for (int places : {-1, 16, 100}) {
        SCOPED_TRACE(places);
        json scene = {{"objects",
                       {{{"id", "meter"},
                         {"components", {{{"type", "SpeedOMeter"}, {"decimalPlaces", places}}}}}}}};
        auto loaded = loadSceneJson(scene, "meter.json", gameRegistry());
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error(),
                  "scene meter.json: $.objects[0].components[0].decimalPlaces: "
                  "must be 0 to 15, got " +
                      std::to_string(places));
    }
    for (int places : {0, 15}) {
        json scene = {{"objects",
                       {{{"id", "meter"},
                         {"components", {{{"type", "SpeedOMeter"}, {"decimalPlaces", places}}}}}}}};
        EXPECT_TRUE(loadSceneJson(scene, "meter.json", gameRegistry())) << places;
    }
    GameSession s("road");
    // The runner is called directly because its returned error is what is checked here: the range
    // also holds for a field set while the scene runs.
    auto err = s.runner->run(json::array({{{"set", "truck"},
                                           {"component", "SpeedOMeter"},
                                           {"field", "decimalPlaces"},
                                           {"value", 16}}}));
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("must be 0 to 15"), std::string::npos) << *err;
    // A refused value leaves the field as it was.
    EXPECT_EQ(component<SpeedOMeter>(s, "truck").decimalPlaces, 0);
}

}  // namespace
}  // namespace rodovia
